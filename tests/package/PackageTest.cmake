# Uses the installed package as a host does. Run with cmake -P and
#   -DSTEP=install|cmake|pkgconfig  -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=...
#   -DCXX_COMPILER=... -DCXX_FLAGS=... -DPKG_CONFIG=...
# install: installs the build tree into WORK_DIR/prefix and runs the installed tool;
# cmake: builds examples/ with find_package against it and runs it;
# pkgconfig: builds examples/ with the flags from schedconv.pc and runs it.
cmake_minimum_required(VERSION 3.16)

set(prefix "${WORK_DIR}/prefix")
set(expected_stored "stored: Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00")
# In the zone TZ=UTC0 that the test runs in, 08:00 at GMT+02:00 is 06:00.
set(expected_local "local: every 5 min, days 2 to 6, 06:00 to 15:00 (bias 0)")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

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
  foreach(file IN ITEMS include/schedconv/SchedConv.h include/schedconv/Interop.h
                        include/quarnlog/QuarnLog.h
                        lib/libschedconv.so.1 lib/libquarnlog.so.1 bin/schedconv
                        lib/pkgconfig/schedconv.pc lib/cmake/SchedConv/SchedConvConfig.cmake
                        lib/cmake/SchedConv/SchedConvConfigVersion.cmake)
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  # Only public headers are installed.
  file(GLOB_RECURSE headers RELATIVE "${prefix}/include" "${prefix}/include/*")
  if(NOT headers STREQUAL "quarnlog/QuarnLog.h;schedconv/Interop.h;schedconv/SchedConv.h")
    message(FATAL_ERROR "installed headers: ${headers}")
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
  set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
  run("${PKG_CONFIG}" --cflags --libs schedconv)
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run("${PKG_CONFIG}" --variable=libdir schedconv)
  string(STRIP "${run_output}" libdir)
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
  set(program "${WORK_DIR}/pkgconfig-consumer/schedconv_example")
  file(MAKE_DIRECTORY "${WORK_DIR}/pkgconfig-consumer")
  run("${CXX_COMPILER}" -std=c++17 ${cxx_flags} "${SOURCE_DIR}/examples/HostExample.cpp"
      -o "${program}" ${flags} "-Wl,-rpath,${libdir}")
  expect_example_output("${program}")
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
