# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# Writes a tool's manual page from its --help and --version output, so that the page never
# says other than the tool:
#
#   cmake -DPROGRAM=path/to/tool -DOUTPUT=tool.1 [-DSEE_ALSO="other(1)"] -P HelpToMan.cmake
#
# The help text's form: "usage: " lines (the synopsis), a first line that says what the tool
# does (the NAME line), paragraphs parted by blank lines, sections begun by a line of their own
# ending in ":" ("Options:", "Files:") whose entries are "  TERM   text" lines (text continued
# on deeper-indented lines), and an "Exit status: ..." paragraph.
foreach(var PROGRAM OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "HelpToMan: ${var} is not set")
  endif()
endforeach()
get_filename_component(name ${PROGRAM} NAME)
string(TOUPPER ${name} title)
string(REPLACE "-" "\\-" roff_name "${name}")

# A sanitizer build's tool must not fail the page over what it leaves at exit.
set(run ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ${PROGRAM})
execute_process(COMMAND ${run} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "HelpToMan: ${PROGRAM} --help failed (${status})")
endif()
execute_process(COMMAND ${run} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^[^ ]+ " "" version "${version}")
string(TIMESTAMP date "%B %Y" UTC) # SOURCE_DATE_EPOCH makes it reproducible

# Roff escapes of a text: backslashes, and a line that would begin with a control character.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Options in bold (their dashes as minus signs), upper-case placeholders in italics.
function(roff_words out text)
  roff_text(text "${text}")
  string(REGEX REPLACE "(^|[ [|])(--?[a-zA-Z][-a-zA-Z0-9]*)" "\\1\\\\fB\\2\\\\fR" text "${text}")
  string(REGEX REPLACE "([A-Z][A-Z_]+)(=)([A-Z][A-Z_]+)" "\\\\fI\\1\\\\fR\\2\\\\fI\\3\\\\fR" text "${text}")
  string(REGEX REPLACE "(^|[ [])([A-Z][A-Z_]*)([] ./]|$)" "\\1\\\\fI\\2\\\\fR\\3" text "${text}")
  string(REGEX REPLACE "(^|[ [])([A-Z][A-Z_]*)([] ./]|$)" "\\1\\\\fI\\2\\\\fR\\3" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One line per list element: semicolons of the text must not split it.
string(REPLACE ";" "<semicolon>" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(synopsis "")
set(summary "")
set(body "")
set(paragraph "")
set(section "")       # the section whose "  TERM  text" entries follow
set(entry_open FALSE) # an entry whose text may go on
set(summary_open FALSE) # the first paragraph, whose first sentence is the NAME line
macro(flush_paragraph)
  if(NOT paragraph STREQUAL "")
    roff_text(text "${paragraph}")
    string(APPEND body ".PP\n${text}\n")
    set(paragraph "")
  endif()
endmacro()

foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(line MATCHES "^usage: [^ ]+ ?(.*)$")
    roff_words(args "${CMAKE_MATCH_1}")
    string(APPEND synopsis ".B ${roff_name}\n${args}\n.br\n")
  elseif(summary STREQUAL "" AND line MATCHES "^ +${name} ?(.*)$")
    roff_words(args "${CMAKE_MATCH_1}")
    string(APPEND synopsis ".B ${roff_name}\n${args}\n.br\n")
  elseif(summary STREQUAL "")
    set(summary "${line}")
    set(summary_open TRUE)
    set(paragraph "${line}")
  elseif(line STREQUAL "")
    flush_paragraph()
    set(entry_open FALSE)
    set(summary_open FALSE)
  elseif(line MATCHES "^Exit status: (.*)$")
    flush_paragraph()
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND body ".SH EXIT STATUS\n${text}\n")
    set(section "")
  elseif(line MATCHES "^([A-Z][a-z ]+):$")
    flush_paragraph()
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    string(APPEND body ".SH ${heading}\n")
    set(section "${heading}")
    set(entry_open FALSE)
  elseif(NOT section STREQUAL "" AND line MATCHES "^  ([^ ].*[^ ]|[^ ])  +([^ ].*)$")
    roff_words(term "${CMAKE_MATCH_1}")
    roff_text(text "${CMAKE_MATCH_2}")
    string(APPEND body ".TP\n${term}\n${text}\n")
    set(entry_open TRUE)
  elseif(entry_open AND line MATCHES "^   +([^ ].*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND body "${text}\n")
  else()
    string(STRIP "${line}" line)
    if(summary_open)
      string(APPEND summary " ${line}")
    endif()
    if(paragraph STREQUAL "")
      set(paragraph "${line}")
    else()
      string(APPEND paragraph "\n${line}")
    endif()
  endif()
endforeach()
flush_paragraph()

# The NAME line: the first sentence, beginning in lower case, without its full stop.
string(FIND "${summary}" ". " stop)
if(stop GREATER 0)
  string(SUBSTRING "${summary}" 0 ${stop} summary)
endif()
string(REGEX REPLACE "\\.$" "" summary "${summary}")
string(SUBSTRING "${summary}" 0 1 first)
string(TOLOWER "${first}" first)
string(SUBSTRING "${summary}" 1 -1 rest)
roff_text(summary "${first}${rest}")

set(page ".\\\" Made from `${name} --help` by HelpToMan.cmake; edit the help text, not this page.\n")
string(APPEND page ".TH ${title} 1 \"${date}\" \"Quobo ${version}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${roff_name} \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n${synopsis}")
string(APPEND page ".SH DESCRIPTION\n${body}")
if(DEFINED SEE_ALSO AND NOT SEE_ALSO STREQUAL "")
  string(APPEND page ".SH SEE ALSO\n")
  foreach(ref IN LISTS SEE_ALSO)
    string(REPLACE "-" "\\-" ref "${ref}")
    string(REGEX REPLACE "^(.+)\\(([0-9])\\)$" ".BR \\1 (\\2)" ref "${ref}")
    string(APPEND page "${ref}\n")
  endforeach()
endif()
file(WRITE ${OUTPUT} "${page}")
