# Python tests run by pytest with Debian's interpreter, which has the
# python3-* packages the tests use (pytest, psutil, Pillow, dbus); another
# python3 first on the PATH may not have them. A test that is skipped counts
# as failed (tests/support/tessaly_fixtures.py), and a selection that finds
# no test fails too (pytest's status 5).
find_program(TESSALY_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# tessaly_pytest(NAME FILE LABEL label [SELECT expr] [TIMEOUT s] [COST c] [RUN_SERIAL]
#                [RESOURCE_LOCK names...] [ARGS ...])
# One ctest test that runs the tests of FILE (those that -k SELECT picks).
# COST: its usual seconds, so that ctest -j starts the long ones first even
# before it has timings of its own.
function(tessaly_pytest name file)
  cmake_parse_arguments(T "RUN_SERIAL" "LABEL;SELECT;TIMEOUT;COST" "ARGS;RESOURCE_LOCK" ${ARGN})
  set(select)
  if(T_SELECT)
    set(select -k ${T_SELECT})
  endif()
  add_test(NAME ${name}
           COMMAND ${TESSALY_PYTHON} -m pytest -p no:cacheprovider -p tessaly_fixtures -rA -q
                   --rootdir ${PROJECT_SOURCE_DIR}/tests ${file} ${select} ${T_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL}
                       ENVIRONMENT "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/support:${PROJECT_SOURCE_DIR}/scripts/lib;PYTHONDONTWRITEBYTECODE=1")
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_COST)
    set_tests_properties(${name} PROPERTIES COST ${T_COST})
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
