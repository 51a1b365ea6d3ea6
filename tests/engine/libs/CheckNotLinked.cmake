# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# Fails when one of FILES (a ;-list of executables) records a codec or SDL library as needed:
# those are bound at run time only.
foreach(file IN LISTS FILES)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file} failed")
  endif()
  string(REGEX MATCHALL "NEEDED\\)[^\n]*\\[(libav[^]]*|libsw[^]]*|libpostproc[^]]*|libSDL[^]]*)\\]" linked "${dynamic}")
  if(linked)
    message(FATAL_ERROR "${file} links ${linked}")
  endif()
  message(STATUS "${file}: no codec or SDL library linked")
endforeach()
