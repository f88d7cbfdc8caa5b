# GoogleTest for the tests: the installed package, or, for a cross build, GoogleTest's sources
# (Debian's googletest package puts them in /usr/src/googletest) built with the project's own
# compiler. Either way the tests link GTest::gtest_main (and GTest::gmock where they need it).
set(SCHEDCONV_GOOGLETEST_SOURCE "" CACHE PATH
    "GoogleTest sources to build with the project's compiler; empty: the installed GoogleTest")

if(SCHEDCONV_GOOGLETEST_SOURCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory("${SCHEDCONV_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock gmock_main)
    if(TARGET ${library} AND NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Listing a program's tests through an emulator can take seconds: the first program of a Wine
# session also starts Wine's own services.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(SCHEDCONV_TEST_DISCOVERY_TIMEOUT 60)
else()
  set(SCHEDCONV_TEST_DISCOVERY_TIMEOUT 5)
endif()
