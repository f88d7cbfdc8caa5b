# Fails when a shared library refers to a symbol of another that it must not use. Run with
# cmake -P and -DNM=... -DLIBRARY=... -DFORBIDDEN=<regex over the undefined symbols' names>.
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}" RESULT_VARIABLE status
                OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${err}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
set(forbidden "")
foreach(line IN LISTS lines)
  # "<blanks> U <name>"
  if(NOT line MATCHES "^ *[A-Za-z] +(.*)$")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  if(CMAKE_MATCH_1 MATCHES "${FORBIDDEN}")
    string(APPEND forbidden "  ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} refers to no other library's symbol: not a listing")
endif()
if(forbidden)
  message(FATAL_ERROR "${LIBRARY} refers to symbols it must not use:\n${forbidden}")
endif()
message(STATUS "${LIBRARY}: ${count} symbols of other libraries, none forbidden")
