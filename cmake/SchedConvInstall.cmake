# Install rules: the public headers, both shared libraries, the tool with its manual page and
# bash completion, a CMake package (find_package(SchedConv CONFIG) gives SchedConv::schedconv
# and SchedConv::quarnlog) and a pkg-config file, schedconv.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SCHEDCONV_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/SchedConv" CACHE STRING
    "Where the CMake package files are installed, below the prefix")

# The headers are the libraries' header file sets, installed under include/ as hosts spell
# them (<schedconv/SchedConv.h>, <quarnlog/QuarnLog.h>).
install(TARGETS schedconv quarnlog EXPORT SchedConvTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" NAMELINK_COMPONENT Development
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

if(TARGET schedconv_tool)
  # The installed tool finds the installed libraries beside it, wherever the prefix is.
  file(RELATIVE_PATH tool_to_libdir "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(schedconv_tool PROPERTIES INSTALL_RPATH "$ORIGIN/${tool_to_libdir}")
  install(TARGETS schedconv_tool RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${PROJECT_SOURCE_DIR}/tools/man/schedconv.1"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${PROJECT_SOURCE_DIR}/tools/completion/schedconv.bash"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
          RENAME schedconv)
  # What the tool's --json prints, as a JSON Schema.
  install(FILES "${PROJECT_SOURCE_DIR}/tools/schema/schedconv.schema.json"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/schedconv")
endif()

install(EXPORT SchedConvTargets
        NAMESPACE SchedConv::
        FILE SchedConvTargets.cmake
        DESTINATION "${SCHEDCONV_INSTALL_CMAKEDIR}")

configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/package/SchedConvConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/package/SchedConvConfig.cmake"
  INSTALL_DESTINATION "${SCHEDCONV_INSTALL_CMAKEDIR}")
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/package/SchedConvConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/package/SchedConvConfig.cmake"
  "${PROJECT_BINARY_DIR}/package/SchedConvConfigVersion.cmake"
  DESTINATION "${SCHEDCONV_INSTALL_CMAKEDIR}")

# The .pc file names its prefix relative to itself, so an installed tree can be moved (and
# `cmake --install --prefix` may choose another prefix than the configured one).
set(SCHEDCONV_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH pc_to_prefix "/${SCHEDCONV_PKGCONFIG_DIR}" "/")
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
set(SCHEDCONV_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/package/schedconv.pc.in"
               "${PROJECT_BINARY_DIR}/package/schedconv.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/package/schedconv.pc"
        DESTINATION "${SCHEDCONV_PKGCONFIG_DIR}")
