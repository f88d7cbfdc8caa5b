# Runs a host program, under valgrind when VALGRIND is given, and compares its standard error,
# each log record written as REPORT, with the expected text. Fails on any memory error, on a
# non-zero exit and on any other output. Run with cmake -P and -DPROGRAM=... -DEXPECTED=...
# [-DVALGRIND=...] [-DREQUIRE_VALGRIND=ON] -DSCRATCH=<directory>.
cmake_minimum_required(VERSION 3.16)

if(REQUIRE_VALGRIND AND NOT VALGRIND)
  message(FATAL_ERROR "valgrind is required to check ${PROGRAM}, and it was not found")
endif()
set(command "${PROGRAM}")
if(VALGRIND)
  get_filename_component(name "${PROGRAM}" NAME)
  set(report "${SCRATCH}/${name}.valgrind")
  file(REMOVE "${report}")
  set(command "${VALGRIND}" -q --error-exitcode=99 --leak-check=no "--log-file=${report}"
    "${PROGRAM}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  set(details "")
  if(VALGRIND AND EXISTS "${report}")
    file(READ "${report}" details)
  endif()
  message(FATAL_ERROR "${PROGRAM} failed (${status}):\n${err}\n${details}")
endif()

string(REGEX REPLACE "[^\n]*:[0-9]+: error: \\*\\* QUARN ASSRETION FAILED \\*\\*" "REPORT" got
  "${out}${err}")
file(READ "${EXPECTED}" expected)
if(NOT got STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} wrote\n${got}\ninstead of\n${expected}")
endif()
