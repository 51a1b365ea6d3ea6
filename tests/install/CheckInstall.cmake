# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
# Installs the build into a temporary DESTDIR and checks what a user of the installed copy
# meets: the tools run from <prefix>/bin, find their profiles in <prefix>/share/quobo, keep
# settings under $XDG_CONFIG_HOME/quobo and write nothing beside the binaries; the desktop
# and AppStream files validate; `cpack` builds a .deb with the declared dependencies and the
# installed files.
set(work ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(root ${work}/root)

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr)
set(prefix ${root}/usr)
foreach(file bin/quobo bin/quobo-convert bin/quobo-probe share/quobo/quobomovflvformat.ini
             share/quobo/quobovideoformat.ini share/applications/quobo.desktop
             share/metainfo/io.github.quobo.Quobo.metainfo.xml share/icons/hicolor/48x48/apps/quobo.png
             share/icons/hicolor/256x256/apps/quobo.png share/man/man1/quobo.1.gz
             share/man/man1/quobo-convert.1.gz share/man/man1/quobo-probe.1.gz share/doc/quobo/copyright
             share/doc/quobo/changelog.gz share/quobo/translations/quobo_de.qm
             share/quobo/translations/quobo_zh_CN.qm)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed tools on a generated clip, with a fresh configuration folder.
run(${MAKE_CLIPS} ${work}/clips 5)
set(env ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${work}/config HOME=${work}/home)
run(${env} ${prefix}/bin/quobo-probe ${work}/clips/clip000.mp4)
if(NOT OUTPUT MATCHES "Video|video")
  message(FATAL_ERROR "quobo-probe printed no video stream:\n${OUTPUT}")
endif()
run(${env} ${prefix}/bin/quobo-convert --profile 2700 --outdir ${work}/out ${work}/clips/clip000.mp4)
if(NOT OUTPUT MATCHES "done: ${work}/out/clip000_\\(new\\)\\.mp3")
  message(FATAL_ERROR "quobo-convert did not convert:\n${OUTPUT}")
endif()
if(NOT IS_DIRECTORY ${work}/config/quobo)
  message(FATAL_ERROR "no settings folder under XDG_CONFIG_HOME")
endif()
file(GLOB beside RELATIVE ${prefix}/bin ${prefix}/bin/*)
list(SORT beside)
if(NOT beside STREQUAL "quobo;quobo-convert;quobo-probe")
  message(FATAL_ERROR "written beside the binaries: ${beside}")
endif()
file(GLOB shared RELATIVE ${prefix}/share/quobo ${prefix}/share/quobo/*)
list(SORT shared)
if(NOT shared STREQUAL "quobomovflvformat.ini;quobovideoformat.ini;translations")
  message(FATAL_ERROR "written beside the profiles: ${shared}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are needed (scripts/install-deps)")
endif()
run(${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/quobo.desktop)
run(${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/io.github.quobo.Quobo.metainfo.xml)

# The package: its dependencies and the same files as the install.
run(${CMAKE_COMMAND} -E chdir ${work} cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}/package)
file(GLOB debs ${work}/package/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages")
endif()
run(dpkg-deb -I ${debs})
# Versioned: the libraries loaded at run time by hand, the linked ones by dpkg-shlibdeps.
foreach(dependency "libavcodec59 \\(>= 7:5\\.1\\)" "libswresample4 \\(>= 7:5\\.1\\)" "libsdl2-2\\.0-0 \\(>= "
                   "libqt6widgets6 \\(>= " "libstdc\\+\\+6 \\(>= ")
  if(NOT OUTPUT MATCHES " Depends:[^\n]*${dependency}")
    message(FATAL_ERROR "the package does not depend on ${dependency}:\n${OUTPUT}")
  endif()
endforeach()
if(NOT OUTPUT MATCHES " Recommends: xdg-utils")
  message(FATAL_ERROR "the package does not recommend xdg-utils:\n${OUTPUT}")
endif()
run(dpkg-deb -c ${debs})
set(listing "${OUTPUT}")
file(GLOB_RECURSE installed RELATIVE ${root} ${root}/*)
foreach(file IN LISTS installed)
  string(FIND "${listing}" " ./${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "installed but not in the package: ${file}")
  endif()
endforeach()
# Lintian, where it is installed (scripts/install-deps): no error and no warning.
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${debs}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "lintian (${result}):\n${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian found errors or warnings")
  endif()
  # Reported as information only, but the package is built hardened (QUOBO_HARDENING).
  if(out MATCHES "hardening-[a-z-]+" AND HARDENING)
    message(FATAL_ERROR "the programs are not hardened: ${CMAKE_MATCH_0}")
  endif()
else()
  message(STATUS "lintian is not installed: the package was not checked with it")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "installed copy, desktop files and package checked")
