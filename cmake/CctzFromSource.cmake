# The zone library built from source, for a platform without a packaged one (the Windows DLL):
# SCHEDCONV_CCTZ_SOURCE names either a cctz source tree or an abseil tree, which carries the
# same code in absl/time/internal/cctz. Defines
#   schedconv_cctz     a static library of the zone code, position-independent and with hidden
#                      symbols, to be linked into the library: nothing of it is exported
#   schedconv_zoneinfo on Windows, the zoneinfo tree compiled with zic from tzdata's
#                      tzdata.zi into <runtime output directory>/zoneinfo, beside the DLL, and
#                      installed beside it (<bindir>/zoneinfo)
# Code that includes the zone library's headers does so through platform/CctzApi.h, which
# knows both layouts.
if(TARGET schedconv_cctz)
  return()
endif()

set(SCHEDCONV_CCTZ_SOURCE "" CACHE PATH
    "A cctz or abseil source tree to build the zone library from")
if(NOT SCHEDCONV_CCTZ_SOURCE)
  message(FATAL_ERROR "SCHEDCONV_CCTZ_SOURCE names no source tree of the zone library "
                      "(.ci/windows.sh fetches one into build/deps/abseil)")
endif()

set(cctz_root "${SCHEDCONV_CCTZ_SOURCE}")
if(EXISTS "${cctz_root}/absl/time/internal/cctz/include/cctz/time_zone.h")
  set(cctz_code "${cctz_root}/absl/time/internal/cctz")
  set(cctz_include_dir "${cctz_root}")
  set(cctz_in_abseil ON)
elseif(EXISTS "${cctz_root}/include/cctz/time_zone.h")
  set(cctz_code "${cctz_root}")
  set(cctz_include_dir "${cctz_root}/include")
  set(cctz_in_abseil OFF)
else()
  message(FATAL_ERROR "${cctz_root} holds neither cctz (include/cctz/time_zone.h) nor "
                      "abseil's copy of it (absl/time/internal/cctz)")
endif()

set(cctz_sources)
foreach(name civil_time_detail time_zone_fixed time_zone_format time_zone_if time_zone_impl
             time_zone_info time_zone_libc time_zone_lookup time_zone_posix zone_info_source)
  if(NOT EXISTS "${cctz_code}/src/${name}.cc")
    message(FATAL_ERROR "The zone library's source ${cctz_code}/src/${name}.cc is missing")
  endif()
  list(APPEND cctz_sources "${cctz_code}/src/${name}.cc")
endforeach()

add_library(schedconv_cctz STATIC ${cctz_sources})
# Its headers are included as a system's, so that the project's warnings judge its own code.
target_include_directories(schedconv_cctz SYSTEM PUBLIC "${cctz_include_dir}")
if(cctz_in_abseil)
  target_compile_definitions(schedconv_cctz PUBLIC SCHEDCONV_CCTZ_IN_ABSEIL)
endif()
target_compile_features(schedconv_cctz PUBLIC cxx_std_17)
set_target_properties(schedconv_cctz PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

if(WIN32)
  # The tree shipped beside the DLL.
  include(ZoneCompiler)
  if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(SCHEDCONV_ZONEINFO_DIR "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/zoneinfo")
  else()
    set(SCHEDCONV_ZONEINFO_DIR "${PROJECT_BINARY_DIR}/zoneinfo")
  endif()
  # The tables beside the zones are what lists of zone names read.
  get_filename_component(tzdata_dir "${SCHEDCONV_TZDATA_SOURCE}" DIRECTORY)
  set(zoneinfo_tables)
  foreach(table zone.tab zone1970.tab iso3166.tab)
    if(EXISTS "${tzdata_dir}/${table}")
      list(APPEND zoneinfo_tables "${tzdata_dir}/${table}")
    endif()
  endforeach()
  # A fresh tree each time, so that no zone of an older database stays behind; the copy of
  # tzdata.zi, made last, stands for the whole tree. "fat" files carry every transition
  # explicitly, as the system's tree on Debian does.
  set(zoneinfo_output "${SCHEDCONV_ZONEINFO_DIR}/tzdata.zi")
  add_custom_command(OUTPUT "${zoneinfo_output}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${SCHEDCONV_ZONEINFO_DIR}"
    COMMAND "${SCHEDCONV_ZIC}" -b fat -d "${SCHEDCONV_ZONEINFO_DIR}" "${SCHEDCONV_TZDATA_SOURCE}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${zoneinfo_tables} "${SCHEDCONV_TZDATA_SOURCE}"
            "${SCHEDCONV_ZONEINFO_DIR}"
    DEPENDS "${SCHEDCONV_TZDATA_SOURCE}" ${zoneinfo_tables}
    COMMENT "Compiling the zoneinfo tree beside the DLL"
    VERBATIM)
  add_custom_target(schedconv_zoneinfo ALL DEPENDS "${zoneinfo_output}")
  # Whatever links the zone library finds the tree built.
  add_dependencies(schedconv_cctz schedconv_zoneinfo)
  if(SCHEDCONV_INSTALL)
    include(GNUInstallDirs)
    install(DIRECTORY "${SCHEDCONV_ZONEINFO_DIR}/" DESTINATION "${CMAKE_INSTALL_BINDIR}/zoneinfo")
  endif()
endif()
