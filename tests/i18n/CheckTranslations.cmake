# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# Runs lupdate over the sources into a copy of each shipped .ts file and fails when the copy has
# an entry without a finished translation (a text new in the sources) or one the sources no
# longer have, or when lupdate warns (a tr() it could not place in a context).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
foreach(ts ${TS_FILES})
  get_filename_component(name ${ts} NAME)
  set(copy ${WORK_DIR}/${name})
  file(COPY_FILE ${ts} ${copy})
  execute_process(COMMAND ${LUPDATE} -locations none -silent -I ${SRC_DIR} @${SOURCES_FILE} -ts ${copy}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${out}${err}")
  endif()
  if(NOT err STREQUAL "")
    string(APPEND failures "lupdate warned on ${name}:\n${err}\n")
  endif()
  file(READ ${copy} text)
  # A ";" would split the entries as a CMake list: the texts are shown with their entities decoded.
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE ";" "(semicolon)" text "${text}")
  string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"(unfinished|vanished|obsolete)\""
         bad "${text}")
  foreach(entry ${bad})
    string(REGEX REPLACE "[ \t\r\n]*<translation type=\"([a-z]+)\"" " (\\1)" entry "${entry}")
    string(APPEND failures "${name}: ${entry}\n")
  endforeach()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "The translations do not match the sources; run the update_translations target "
                      "and translate:\n${failures}")
endif()
message(STATUS "Every text of the sources has a finished translation in ${TS_FILES}")
