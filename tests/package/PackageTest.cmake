# Uses the installed package as a host does. Run with cmake -P and
#   -DSTEP=install|cmake|pkgconfig  -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=...
#   -DCXX_COMPILER=... -DCXX_FLAGS=... -DPKG_CONFIG=... -DVERSION=<project version>
#   -DHEADER_LIST=<the build's list of public headers, one a line>
# install: installs the build tree into WORK_DIR/prefix, checks the installed files (the
# headers exactly those of the list, each compiled on its own), the
# version the installed headers give, and runs the installed tool;
# cmake: builds examples/ with find_package against it and runs it;
# pkgconfig: builds examples/ as host.cpp with the packaging guide's pkg-config lines, as written there
# but for the prefix, and runs it.
cmake_minimum_required(VERSION 3.19)

set(prefix "${WORK_DIR}/prefix")
set(expected_stored "stored: Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00")
# In the zone TZ=UTC0 that the test runs in, 08:00 at GMT+02:00 is 06:00.
set(expected_local "local: every 5 min, days 2 to 6, 06:00 to 15:00 (bias 0)")

include("${CMAKE_CURRENT_LIST_DIR}/RunCommand.cmake")

function(expect_example_output program)
  run("${program}")
  foreach(line IN ITEMS "${expected_local}" "${expected_stored}")
    string(FIND "${run_output}" "${line}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${program} printed\n${run_output}\nwithout the line\n${line}")
    endif()
  endforeach()
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE "${WORK_DIR}")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
  file(STRINGS "${HEADER_LIST}" public_headers)
  if(NOT public_headers)
    message(FATAL_ERROR "no public headers listed in ${HEADER_LIST}")
  endif()
  foreach(file IN ITEMS lib/libschedconv.so.1 lib/libquarnlog.so.1 bin/schedconv
                        share/man/man1/schedconv.1
                        share/bash-completion/completions/schedconv
                        share/schedconv/schedconv.schema.json
                        lib/pkgconfig/schedconv.pc lib/cmake/SchedConv/SchedConvConfig.cmake
                        lib/cmake/SchedConv/SchedConvConfigVersion.cmake)
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  # The public headers are installed, and nothing else of the source tree.
  file(GLOB_RECURSE headers RELATIVE "${prefix}/include" "${prefix}/include/*")
  list(SORT headers)
  if(NOT headers STREQUAL public_headers)
    message(FATAL_ERROR "installed headers: ${headers}\nlisted: ${public_headers}")
  endif()
  # Each header compiles on its own, in a host that includes nothing before it.
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
  foreach(header IN LISTS public_headers)
    string(MAKE_C_IDENTIFIER "${header}" stem)
    file(WRITE "${WORK_DIR}/alone/${stem}.cpp" "#include <${header}>\n")
    run("${CXX_COMPILER}" -std=c++17 ${cxx_flags} -Wall -Wextra -Wpedantic -Werror
        -fsyntax-only "-I${prefix}/include" "${WORK_DIR}/alone/${stem}.cpp")
  endforeach()
  # SchedConv.h gives the version the package was built as.
  string(REPLACE "." ";" version_parts "${VERSION}")
  list(GET version_parts 0 major)
  list(GET version_parts 1 minor)
  list(GET version_parts 2 patch)
  file(WRITE "${WORK_DIR}/version_check.cpp" "#include <schedconv/SchedConv.h>
static_assert(SCHEDCONV_VERSION_MAJOR == ${major} && SCHEDCONV_VERSION_MINOR == ${minor} &&
              SCHEDCONV_VERSION_PATCH == ${patch}, \"installed headers of another version\");
")
  run("${CXX_COMPILER}" -std=c++17 ${cxx_flags} -fsyntax-only "-I${prefix}/include"
      "${WORK_DIR}/version_check.cpp")
  # The installed completion script registers itself for the tool.
  run(bash -c "source \"$1\" && complete -p schedconv" bash
      "${prefix}/share/bash-completion/completions/schedconv")
  if(NOT run_output MATCHES "^complete .* schedconv\n$")
    message(FATAL_ERROR "the installed completion registers: ${run_output}")
  endif()
  # The installed tool finds the installed libraries by itself.
  run("${prefix}/bin/schedconv" make --every 90 --days Mon-Fri --window 08:00-17:00 --gmt +02:00)
  if(NOT run_output STREQUAL "Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00\n")
    message(FATAL_ERROR "installed tool printed: ${run_output}")
  endif()
elseif(STEP STREQUAL "cmake")
  set(build "${WORK_DIR}/cmake-consumer")
  file(REMOVE_RECURSE "${build}")
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples" -B "${build}"
      "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_BUILD_TYPE=Release)
  run("${CMAKE_COMMAND}" --build "${build}")
  expect_example_output("${build}/schedconv_example")
elseif(STEP STREQUAL "pkgconfig")
  if(NOT PKG_CONFIG)
    message(FATAL_ERROR "pkg-config was not found when the build was configured")
  endif()
  # The first sh block after "With pkg-config" in the packaging guide.
  file(READ "${SOURCE_DIR}/docs/packaging.md" readme)
  string(FIND "${readme}" "# The package\n" section)
  string(SUBSTRING "${readme}" ${section} -1 readme)
  string(FIND "${readme}" "\nWith pkg-config" from)
  string(SUBSTRING "${readme}" ${from} -1 readme)
  if(section EQUAL -1 OR from EQUAL -1 OR NOT readme MATCHES "\n```sh\n([^`]*)```")
    message(FATAL_ERROR "no pkg-config lines in docs/packaging.md")
  endif()
  string(REPLACE "/opt/schedconv" "${prefix}" recipe "${CMAKE_MATCH_1}")

  # The lines run in a shell as a reader runs them, where `c++` and `pkg-config` are the
  # compiler and pkg-config the build was configured with, and no library path is set.
  set(work "${WORK_DIR}/pkgconfig-consumer")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/bin")
  configure_file("${SOURCE_DIR}/examples/HostExample.cpp" "${work}/host.cpp" COPYONLY)
  file(WRITE "${work}/recipe.sh" "set -e\n${recipe}")
  file(WRITE "${work}/bin/c++" "#!/bin/sh\nexec \"${CXX_COMPILER}\" ${CXX_FLAGS} \"$@\"\n")
  file(WRITE "${work}/bin/pkg-config" "#!/bin/sh\nexec \"${PKG_CONFIG}\" \"$@\"\n")
  file(CHMOD "${work}/bin/c++" "${work}/bin/pkg-config"
       PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  set(ENV{PATH} "${work}/bin:$ENV{PATH}")
  unset(ENV{LD_LIBRARY_PATH})
  unset(ENV{PKG_CONFIG_PATH})
  execute_process(COMMAND sh recipe.sh WORKING_DIRECTORY "${work}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE run_output ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the packaging guide's pkg-config lines failed (${status}):\n${recipe}\n${err}")
  endif()
  foreach(line IN ITEMS "${expected_local}" "${expected_stored}")
    string(FIND "${run_output}" "${line}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "the packaging guide's program printed\n${run_output}\nwithout the line\n${line}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
