# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# The README's recipe for spreading a folder over machines: GNU parallel runs one
# quobo-convert --profile per file (here with this machine as the one host, "-S :"). Its
# outputs must match, stream for stream and in duration, what one quobo-convert call makes.
set(work ${BUILD_DIR}/parallel-check)
file(REMOVE_RECURSE ${work})

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

run(${MAKE_CLIPS} ${work}/clips 5)
file(GLOB clips ${work}/clips/*)
set(env ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${work}/config HOME=${work}/home)
run(${env} ${CONVERT} --profile 2700 --outdir ${work}/single --settings ${work}/none.ini ${clips})
run(${env} parallel --will-cite -S : --jobs 2
    ${CONVERT} --profile 2700 --outdir ${work}/spread --settings ${work}/none.ini {} ::: ${clips})

file(GLOB outputs RELATIVE ${work}/single ${work}/single/*)
list(LENGTH outputs count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "one call made ${count} outputs: ${outputs}")
endif()
foreach(name IN LISTS outputs)
  foreach(side single spread)
    run(ffprobe -v error -show_entries format=duration:stream=codec_type,codec_name,sample_rate,channels
        -of compact ${work}/${side}/${name})
    set(${side} "${OUTPUT}")
  endforeach()
  if(NOT single STREQUAL spread)
    message(FATAL_ERROR "${name} differs:\n${single}\n${spread}")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
message(STATUS "five files spread by GNU parallel match one call")
