# Makes the Debian package, unpacks it into an empty folder and runs the
# unpacked game: --version, then a headless demo game that must use the
# unpacked assets and win. Run by ctest (InstalledPackageRuns) with
# -DBUILD_DIR=<build folder> -DVERSION=<project version>.

set(work ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

execute_process(COMMAND cpack -G DEB -B ${work}/out WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${out}")
endif()
file(GLOB debs ${work}/out/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${work}/out, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE rc)
foreach(package libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libpng16-16 libepoxy0
    fonts-dejavu-core fonts-wqy-microhei fonts-symbola fonts-noto-core)
  if(NOT depends MATCHES "(^|, )${package}(,|$|\n)")
    message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
  endif()
endforeach()

set(root ${work}/root)
execute_process(COMMAND dpkg-deb -x ${debs} ${root} RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${out}")
endif()
foreach(file usr/bin/twinpath usr/share/twinpath/assets/manifest.txt usr/share/applications/twinpath.desktop
    usr/share/icons/hicolor/256x256/apps/twinpath.png)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
file(GLOB_RECURSE stray ${root}/usr/share/twinpath/*.a ${root}/usr/share/twinpath/*Makefile*
  ${root}/usr/share/twinpath/*.cmake)
if(stray)
  message(FATAL_ERROR "build files in the package: ${stray}")
endif()

set(game ${root}/usr/bin/twinpath)
execute_process(COMMAND ${game} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version STREQUAL "twinpath ${VERSION}\n")
  message(FATAL_ERROR "twinpath --version gave '${version}' (status ${rc}), wanted 'twinpath ${VERSION}'")
endif()

# Without TWINPATH_ASSETS the game looks beside itself first.
unset(ENV{TWINPATH_ASSETS})
execute_process(COMMAND ${game} --headless --demo --frames 3000 --start-scene MainGame --mode challenge
  --data-dir ${work}/data --log ${work}/game.log --dump ${work}/dump.json
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unpacked game failed (status ${rc}): ${out}")
endif()
file(READ ${work}/game.log log)
if(NOT log MATCHES "Assets: [1-9][0-9]* pictures and sounds from \"${root}/usr/share/twinpath/assets\"")
  message(FATAL_ERROR "the unpacked game did not use its own assets:\n${log}")
endif()
if(NOT log MATCHES "RecordScore ")
  message(FATAL_ERROR "the unpacked game won no game in 3000 frames:\n${log}")
endif()
file(REMOVE_RECURSE ${work})
