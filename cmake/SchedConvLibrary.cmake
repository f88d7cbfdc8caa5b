# The schedule library, built from the catalogue given by name (catalogue/lang/<name>.def).
#
# schedconv_add_library(<target> <catalogue>) creates
#   <target>_objects  the compiled sources, for tests that reach inside (seams, fakes)
#   <target>          the shared library, with SONAME lib<target>.so.1; on Windows <target>.dll,
#                     which carries the catalogue as its string-table resource
if(WIN32)
  enable_language(RC)
endif()

# The public headers of the schedule library, the one list of them. The library's header file
# set is made of it; the install rules, the package checks, the .deb check, the include table
# and the documentation's list read that set (schedconv_write_header_list), so none of them
# names a header of its own. Version.h is generated from include/schedconv/Version.h.in.
set(SCHEDCONV_PUBLIC_HEADERS
  "${PROJECT_SOURCE_DIR}/include/schedconv/SchedConv.h"
  "${PROJECT_SOURCE_DIR}/include/schedconv/Interop.h"
  "${PROJECT_SOURCE_DIR}/include/schedconv/Refusal.h"
  "${PROJECT_SOURCE_DIR}/include/schedconv/Spans.h"
  "${PROJECT_SOURCE_DIR}/include/schedconv/Rules.h"
  "${PROJECT_SOURCE_DIR}/include/schedconv/Calendar.h"
  "${PROJECT_SOURCE_DIR}/include/schedconv/WeekDay.h")

# Writes the headers of the targets' header file sets to <file>, one a line, as hosts spell
# them (schedconv/SchedConv.h), in byte order.
function(schedconv_write_header_list file)
  set(names)
  foreach(target IN LISTS ARGN)
    get_target_property(headers ${target} HEADER_SET)
    get_target_property(bases ${target} HEADER_DIRS)
    foreach(header IN LISTS headers)
      set(name "")
      foreach(base IN LISTS bases)
        string(FIND "${header}" "${base}/" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH name "${base}" "${header}")
        endif()
      endforeach()
      if(name STREQUAL "")
        message(FATAL_ERROR "${header} of ${target} lies in none of its header folders")
      endif()
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  list(SORT names)
  list(JOIN names "\n" content)
  file(CONFIGURE OUTPUT "${file}" CONTENT "${content}\n" @ONLY)
endfunction()

# The language level and symbol visibility the libraries are built with, set on each target so
# that they hold whatever project the library is built in.
function(schedconv_library_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 17
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(schedconv_add_library target catalogue)
  set(source_dir "${PROJECT_SOURCE_DIR}")
  set(catalogue_file "${source_dir}/catalogue/lang/${catalogue}.def")
  if(NOT EXISTS "${catalogue_file}")
    message(FATAL_ERROR "No catalogue ${catalogue}: ${catalogue_file} does not exist")
  endif()

  set(platform_sources)
  if(WIN32)
    # The string table is generated from the same catalogue source as the compiled table.
    set(catalogue_rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_catalogue.rc")
    get_filename_component(catalogue_file_name "${catalogue_file}" NAME)
    file(STRINGS "${catalogue_file}" language_line REGEX "^SCHEDCONV_LANGUAGE\\([0-9]+\\)")
    if(NOT language_line MATCHES "^SCHEDCONV_LANGUAGE\\(([0-9]+)\\)$")
      message(FATAL_ERROR "${catalogue_file} gives no language as SCHEDCONV_LANGUAGE(<id>)")
    endif()
    set(catalogue_language "${CMAKE_MATCH_1}")
    math(EXPR catalogue_primary_language "${catalogue_language} & 0x3FF")
    math(EXPR catalogue_sublanguage "${catalogue_language} >> 10")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${catalogue_file}")
    configure_file("${source_dir}/catalogue/Catalogue.rc.in" "${catalogue_rc}" @ONLY)
    set_source_files_properties("${catalogue_rc}" PROPERTIES
      OBJECT_DEPENDS "${catalogue_file};${source_dir}/catalogue/CatalogueIds.h")
    list(APPEND platform_sources
      "${source_dir}/platform/TimeZoneWindows.cpp"
      "${source_dir}/platform/ZoneDirectoryWindows.cpp"
      "${source_dir}/catalogue/CatalogueWindows.cpp"
      "${source_dir}/module/ModuleWindows.cpp"
      "${catalogue_rc}")
  else()
    list(APPEND platform_sources
      "${source_dir}/platform/TimeZonePosix.cpp"
      "${source_dir}/platform/ZoneDirectoryPosix.cpp"
      "${source_dir}/platform/ZoneFilePosix.cpp"
      "${source_dir}/catalogue/Catalogue.cpp")
  endif()

  # The version header is generated beside the public headers of include/, in a tree of the
  # build's own: #include <schedconv/Version.h> works alike in the build and installed trees.
  set(generated_include_dir "${PROJECT_BINARY_DIR}/include")
  configure_file("${source_dir}/include/schedconv/Version.h.in"
                 "${generated_include_dir}/schedconv/Version.h" @ONLY)

  add_library(${target}_objects OBJECT
    "${source_dir}/interop/Export.cpp"
    "${source_dir}/interop/ScheduleWeek.cpp"
    "${source_dir}/interop/WeekProducts.cpp"
    "${source_dir}/interop/FieldWriter.cpp"
    "${source_dir}/interop/CronWriter.cpp"
    "${source_dir}/interop/SystemdWriter.cpp"
    "${source_dir}/interop/RRuleWriter.cpp"
    "${source_dir}/interop/InstantText.cpp"
    "${source_dir}/interop/ClockChanges.cpp"
    "${source_dir}/interop/Import.cpp"
    "${source_dir}/interop/CronReader.cpp"
    "${source_dir}/interop/ScheduleFit.cpp"
    "${source_dir}/interop/FitRefusal.cpp"
    "${source_dir}/interop/RuleZones.cpp"
    "${source_dir}/interop/SystemdReader.cpp"
    "${source_dir}/interop/WeekRuns.cpp"
    "${source_dir}/schedconv/CataloguePatterns.cpp"
    "${source_dir}/schedconv/SchedConv.cpp"
    "${source_dir}/schedconv/Refusal.cpp"
    "${source_dir}/schedconv/RangeRefusal.cpp"
    "${source_dir}/schedconv/CheckName.cpp"
    "${source_dir}/schedconv/Rules.cpp"
    "${source_dir}/schedconv/Runs.cpp"
    "${source_dir}/schedconv/Spans.cpp"
    "${source_dir}/schedconv/LocalInstant.cpp"
    "${source_dir}/schedconv/TextPattern.cpp"
    "${source_dir}/diag/Assertion.cpp"
    "${source_dir}/platform/TimeZone.cpp"
    "${source_dir}/platform/LocalZone.cpp"
    "${source_dir}/platform/ZoneMemo.cpp"
    "${source_dir}/platform/NamedZone.cpp"
    "${source_dir}/platform/OffsetTable.cpp"
    "${source_dir}/platform/ZoneName.cpp"
    "${source_dir}/platform/ZoneFile.cpp"
    "${source_dir}/platform/ZoneRegistry.cpp"
    "${source_dir}/platform/ZoneSource.cpp"
    ${platform_sources})
  # The objects are the library's inside: its own files see every folder of the source tree.
  target_include_directories(${target}_objects PUBLIC
    "$<BUILD_INTERFACE:${source_dir}>"
    "$<BUILD_INTERFACE:${source_dir}/include>"
    "$<BUILD_INTERFACE:${generated_include_dir}>")
  target_compile_definitions(${target}_objects
    PUBLIC SCHEDCONV_BUILDING
    PRIVATE $<$<COMPILE_LANGUAGE:CXX>:SCHEDCONV_CATALOGUE_SOURCE="${catalogue_file}">)
  # Tests that link the objects directly need the zone library too.
  target_link_libraries(${target}_objects PUBLIC quarnlog_headers schedconv_cctz)
  schedconv_library_defaults(${target}_objects)
  set_target_properties(${target}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # The library's calls to its own exported functions bind inside it, as in a static build:
  # nothing in it is meant to be replaced by a host's symbol of the same name.
  if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target}_objects PRIVATE -fno-semantic-interposition)
  endif()
  schedconv_warnings(${target}_objects)

  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
  add_library(SchedConv::${target} ALIAS ${target})
  # A host of the library sees its public headers and nothing else, in the build tree as
  # installed: the header set is the one list of them (install, package checks, the .deb).
  target_sources(${target} PUBLIC FILE_SET HEADERS
    BASE_DIRS "${source_dir}/include" "${generated_include_dir}"
    FILES ${SCHEDCONV_PUBLIC_HEADERS} "${generated_include_dir}/schedconv/Version.h")
  target_include_directories(${target} PUBLIC "$<INSTALL_INTERFACE:include>")
  target_link_libraries(${target} PUBLIC quarnlog PRIVATE schedconv_cctz)
  schedconv_library_defaults(${target})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${target}
    INSTALL_RPATH "$ORIGIN")
  schedconv_exports(${target} schedconv)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")  # schedconv.dll, as hosts expect
  endif()
endfunction()
