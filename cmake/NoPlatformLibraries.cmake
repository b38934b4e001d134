# cmake -DEXECUTABLE=path -P NoPlatformLibraries.cmake
# Fails when the executable loads SDL, OpenGL (GL, EGL, GLX, GLES, epoxy) or
# libpng. It asks the dynamic linker (ldd), so libraries that come in through
# another library count as well.
if(NOT EXECUTABLE OR NOT EXISTS "${EXECUTABLE}")
  message(FATAL_ERROR "no executable to check: \"${EXECUTABLE}\"")
endif()
find_program(LDD ldd REQUIRED)
execute_process(COMMAND ${LDD} ${EXECUTABLE} OUTPUT_VARIABLE loaded ERROR_VARIABLE errors RESULT_VARIABLE status)
# Without the C library in the list, ldd told us nothing we can trust.
if(NOT status EQUAL 0 OR NOT loaded MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd cannot list what ${EXECUTABLE} loads: ${errors}")
endif()
string(REGEX MATCHALL "lib(SDL2[-_A-Za-z0-9.]*|GL[A-Za-z0-9_]*|EGL|OpenGL|epoxy|png[0-9]*)\\.so[.0-9]*" platform "${loaded}")
if(platform)
  list(REMOVE_DUPLICATES platform)
  list(JOIN platform " " platform)
  message("Platform libraries in ${EXECUTABLE}: ${platform}")
  message(FATAL_ERROR "game code must not link SDL, GL or PNG")
endif()
message(STATUS "${EXECUTABLE} links no SDL, GL or PNG library")
