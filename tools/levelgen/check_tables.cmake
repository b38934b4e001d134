# Runs the level table generator into an empty folder and fails unless its
# files are byte for byte the committed board/levels/*.cpp and *.h: a hand
# edit of a table, or a generator change whose tables were not written, shows
# here.
# The generator needs about two minutes, so a pass is remembered beside the
# scratch folder under a key made of the Python version, the generator and
# the committed tables; while none of them changes, the next run ends at once.
#   cmake -DPYTHON=python3 -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P check_tables.cmake

foreach(var PYTHON SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_tables.cmake needs -D${var}=...")
  endif()
endforeach()

set(committed_dir "${SOURCE_DIR}/board/levels")
file(GLOB committed RELATIVE "${committed_dir}" "${committed_dir}/*.cpp" "${committed_dir}/*.h")
list(SORT committed)

execute_process(COMMAND "${PYTHON}" --version OUTPUT_VARIABLE key ERROR_VARIABLE key)
file(SHA256 "${SOURCE_DIR}/tools/levelgen/levelgen.py" generator_hash)
string(APPEND key "levelgen.py ${generator_hash}\n")
foreach(name IN LISTS committed)
  file(SHA256 "${committed_dir}/${name}" table_hash)
  string(APPEND key "${name} ${table_hash}\n")
endforeach()
set(stamp "${WORK_DIR}.passed")
if(EXISTS "${stamp}")
  file(READ "${stamp}" passed_key)
  if(passed_key STREQUAL key)
    message(STATUS "Generator and level tables unchanged since the last pass")
    return()
  endif()
endif()
file(REMOVE "${stamp}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/levelgen/levelgen.py" --out "${WORK_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "levelgen.py failed (${status}):\n${output}")
endif()

file(GLOB generated RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.cpp" "${WORK_DIR}/*.h")
list(SORT generated)
if(NOT generated)
  message(FATAL_ERROR "levelgen.py wrote no tables into ${WORK_DIR}")
endif()
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "The generator writes [${generated}] but board/levels holds [${committed}]")
endif()

set(differing "")
foreach(name IN LISTS generated)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/${name}" "${committed_dir}/${name}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing "${name}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "board/levels differs from what tools/levelgen/levelgen.py writes: ${differing}\n"
                      "Run python3 tools/levelgen/levelgen.py and commit the tables, or undo the hand edit.")
endif()
file(WRITE "${stamp}" "${key}")
message(STATUS "The level tables are what the generator writes: ${generated}")
