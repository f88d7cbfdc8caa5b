# The schedule library, built from the catalogue given by name (catalogue/lang/<name>.def).
#
# schedconv_add_library(<target> <catalogue>) creates
#   <target>_objects  the compiled sources, for tests that reach inside (seams, fakes)
#   <target>          the shared library, with SONAME lib<target>.so.1
function(schedconv_add_library target catalogue)
  set(source_dir "${PROJECT_SOURCE_DIR}")
  set(catalogue_file "${source_dir}/catalogue/lang/${catalogue}.def")
  if(NOT EXISTS "${catalogue_file}")
    message(FATAL_ERROR "No catalogue ${catalogue}: ${catalogue_file} does not exist")
  endif()

  set(platform_sources)
  if(WIN32)
    list(APPEND platform_sources "${source_dir}/platform/TimeZoneWindows.cpp")
  else()
    list(APPEND platform_sources "${source_dir}/platform/TimeZonePosix.cpp"
      "${source_dir}/platform/LocalZonePosix.cpp")
  endif()

  add_library(${target}_objects OBJECT
    "${source_dir}/schedconv/SchedConv.cpp"
    "${source_dir}/schedconv/Runs.cpp"
    "${source_dir}/schedconv/TextFormat.cpp"
    "${source_dir}/schedconv/TextScan.cpp"
    "${source_dir}/catalogue/Catalogue.cpp"
    "${source_dir}/diag/Assertion.cpp"
    "${source_dir}/platform/TimeZone.cpp"
    ${platform_sources})
  target_include_directories(${target}_objects PUBLIC
    "$<BUILD_INTERFACE:${source_dir}>")
  target_compile_definitions(${target}_objects
    PUBLIC SCHEDCONV_BUILDING
    PRIVATE SCHEDCONV_CATALOGUE_SOURCE="${catalogue_file}")
  target_link_libraries(${target}_objects PUBLIC quarnlog_headers)
  schedconv_warnings(${target}_objects)

  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
  add_library(SchedConv::${target} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    "$<BUILD_INTERFACE:${source_dir}>"
    "$<INSTALL_INTERFACE:include>")
  target_link_libraries(${target} PUBLIC quarnlog)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${target}
    INSTALL_RPATH "$ORIGIN")
  schedconv_exports(${target} schedconv)
endfunction()
