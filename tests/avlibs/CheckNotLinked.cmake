# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# Fails when one of FILES (a ;-list of executables) records as needed a library whose name
# matches PATTERN (a regular expression; by default the codec and SDL libraries, which are
# bound at run time only).
if(NOT PATTERN)
  set(PATTERN "libav[^]]*|libsw[^]]*|libpostproc[^]]*|libSDL[^]]*")
endif()
foreach(file IN LISTS FILES)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file} failed")
  endif()
  string(REGEX MATCHALL "NEEDED\\)[^\n]*\\[(${PATTERN})\\]" linked "${dynamic}")
  if(linked)
    message(FATAL_ERROR "${file} links ${linked}")
  endif()
  message(STATUS "${file}: nothing matching ${PATTERN} linked")
endforeach()
