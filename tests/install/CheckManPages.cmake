# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# The manual pages made from --help: a help text with what roff would misread becomes a page
# that formats without a warning and says what the text says; the tools' built pages name
# every switch their --help names.
set(work ${BUILD_DIR}/man-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to check the manual pages (scripts/install-deps)")
endif()
# Formats a page as man would and fails on any warning; the text lands in OUTPUT.
function(format_page page)
  execute_process(COMMAND ${GROFF} -man -ww -Tascii -P-cbou ${page} RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "groff on ${page} (${result}):\n${err}")
  endif()
  set(OUTPUT "${out}" PARENT_SCOPE)
endfunction()
function(expect text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the page lacks \"${what}\":\n${text}")
  endif()
endfunction()

# A tool whose help has lines beginning with a dot and a quote, backslashes, semicolons, an
# entry continued on the next line and two usage lines.
set(fake ${work}/fake-tool)
file(WRITE ${work}/help.txt
"usage: fake-tool [-q] FILE...
       fake-tool --list
Does things to files; safely.

.hidden files are skipped; 'quoted' lines too.
A path like C:\\temp stays as written.

Options:
  -q, --quiet       say less; much less
  --list            the things it knows, one per line,
                    sorted
  --                the end of the switches

Exit status: 0 when all went well, 3 otherwise.
")
file(WRITE ${fake} "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'fake-tool 9.8.7'; else cat '${work}/help.txt'; fi\n")
file(CHMOD ${fake} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
run(${CMAKE_COMMAND} -DPROGRAM=${fake} -DOUTPUT=${work}/fake-tool.1 "-DSEE_ALSO=quobo-convert(1)"
    -P ${SOURCE_DIR}/cmake/HelpToMan.cmake)
file(READ ${work}/fake-tool.1 page)
expect("${page}" ".TH FAKE-TOOL 1 ")
expect("${page}" "\"Quobo 9.8.7\"")
format_page(${work}/fake-tool.1)
string(REGEX REPLACE "[ \n]+" " " text "${OUTPUT}")
foreach(what "fake-tool - does things to files; safely" "fake-tool [-q] FILE..." "fake-tool --list"
             ".hidden files are skipped; 'quoted' lines too." "C:\\temp stays as written"
             "-q, --quiet say less; much less" "--list the things it knows, one per line, sorted"
             "-- the end of the switches" "EXIT STATUS 0 when all went well, 3 otherwise."
             "SEE ALSO quobo-convert(1)")
  expect("${text}" "${what}")
endforeach()

# The tools' own pages, as the build made them: every switch of the help is on the page.
foreach(tool quobo quobo-convert quobo-probe)
  set(page ${BUILD_DIR}/data/man/${tool}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "no manual page ${page}")
  endif()
  format_page(${page})
  string(REGEX REPLACE "[ \n]+" " " text "${OUTPUT}")
  foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS")
    expect("${text}" " ${section} ")
  endforeach()
  run(${BUILD_DIR}/${tool} --help)
  string(REGEX REPLACE "[][;]" " " help "${OUTPUT}") # brackets would hold a list together
  string(REGEX MATCHALL "[ \n]--?[a-z][-a-z]*" switches "${help}")
  list(LENGTH switches count)
  if(count LESS 4)
    message(FATAL_ERROR "${tool} --help names only ${count} switches:\n${OUTPUT}")
  endif()
  foreach(switch IN LISTS switches)
    string(STRIP "${switch}" switch)
    expect("${text}" " ${switch}")
  endforeach()
endforeach()
file(REMOVE_RECURSE ${work})
message(STATUS "manual pages checked")
