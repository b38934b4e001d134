# The header-only libraries of the host (glm, nlohmann json, stb_image),
# each folder alone in a folder of the build: emcc must not see the host's
# /usr/include, whose C library headers are not the browser's.
set(TWINPATH_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TWINPATH_WEB_HEADERS})
foreach(folder glm nlohmann stb)
  find_path(_twinpath_${folder}_root ${folder} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT _twinpath_${folder}_root)
    message(FATAL_ERROR "The web build needs the host's ${folder} headers (/usr/include/${folder}): "
      "apt-get install libglm-dev nlohmann-json3-dev libstb-dev")
  endif()
  file(CREATE_LINK ${_twinpath_${folder}_root}/${folder} ${TWINPATH_WEB_HEADERS}/${folder} SYMBOLIC)
endforeach()
set(GLM_INCLUDE_DIR ${TWINPATH_WEB_HEADERS})
include_directories(SYSTEM ${TWINPATH_WEB_HEADERS})
