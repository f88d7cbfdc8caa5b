# Cross build for 64-bit Windows with MinGW-w64; the tests run under Wine.
#
# The posix-thread flavour of the compiler is required: the log service uses std::mutex and
# thread_local. libgcc, libstdc++ and winpthread are linked statically into every DLL and
# program, so nothing but the project's own DLLs has to be shipped beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SCHEDCONV_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${SCHEDCONV_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${SCHEDCONV_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${SCHEDCONV_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${SCHEDCONV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# ctest, and test discovery, run the programs through Wine when it is installed.
find_program(SCHEDCONV_WINE NAMES wine wine64)
if(SCHEDCONV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${SCHEDCONV_WINE}")
endif()
