# Builds the host project in subproject/ with SchedConv inside it and runs its program. Run with
# cmake -P and
#   -DWAY=add_subdirectory|fetchcontent  -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
#   -DCXX_COMPILER=... -DCXX_FLAGS=... -DVERSION=<project version>
# fetchcontent takes the sources as a URL, file:// of an archive of the source tree, as a host
# takes a release.
cmake_minimum_required(VERSION 3.16)

include("${CMAKE_CURRENT_LIST_DIR}/RunCommand.cmake")

set(work "${WORK_DIR}/${WAY}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

if(WAY STREQUAL "add_subdirectory")
  set(source "${SOURCE_DIR}")
elseif(WAY STREQUAL "fetchcontent")
  # The source tree without build trees and version control.
  file(GLOB entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
  list(FILTER entries EXCLUDE REGEX "^(build|build-.*|out|\\.git|\\.cache)$")
  set(archive "${work}/schedconv-${VERSION}.tar.gz")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${archive}" -- ${entries}
                  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not archive ${SOURCE_DIR}")
  endif()
  set(source "file://${archive}")
else()
  message(FATAL_ERROR "unknown WAY '${WAY}'")
endif()

set(build "${work}/build")
run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/subproject" -B "${build}" -G "${GENERATOR}"
    "-DSCHEDCONV_WAY=${WAY}" "-DSCHEDCONV_SOURCE=${source}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")

# The library keeps its language level, hidden visibility and position-independent code though
# the host turns the last two off for its own targets.
file(STRINGS "${build}/compile_commands.json" library_command
     REGEX "\"command\": .*/schedconv/SchedConv\\.cpp\"")
foreach(flag IN ITEMS -std=c++17 -fvisibility=hidden -fPIC)
  string(FIND "${library_command}" " ${flag} " found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the library is compiled without ${flag}: ${library_command}")
  endif()
endforeach()

run("${CMAKE_COMMAND}" --build "${build}")
run("${build}/parent_host")
set(expected "version ${VERSION}\nstored: Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n")
if(NOT run_output STREQUAL expected)
  message(FATAL_ERROR "parent_host printed\n${run_output}\nnot\n${expected}")
endif()
