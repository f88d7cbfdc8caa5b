# Binary packages of what the install rules install: `cpack -G DEB` in the build tree makes
# one Debian package, schedconv_<version>_<arch>.deb, with the libraries, the headers, the
# tool with its manual page and completion, and the CMake and pkg-config files. Its run-time
# dependencies are read from the binaries by dpkg-shlibdeps (Debian's dpkg-dev).
set(SCHEDCONV_PACKAGE_CONTACT "SchedConv maintainers <maintainers@schedconv.invalid>"
    CACHE STRING "Maintainer named in the binary packages")

set(CPACK_PACKAGE_NAME "schedconv")
set(CPACK_PACKAGE_VENDOR "SchedConv")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A C++17 shared library that holds one recurring schedule (every N minutes, on some week\n"
    "days, in a daily window, optionally in a fixed GMT-offset zone) and converts it between a\n"
    "record, a one-line text and local time, with the schedconv command-line tool.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${SCHEDCONV_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_FILE_NAME "schedconv-${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libschedconv needs libquarnlog, which this package brings itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${PROJECT_BINARY_DIR}/quarnlog;${PROJECT_BINARY_DIR}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Named zones are read from the system's zone database; the zone library itself comes in
# through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata")

include(CPack)
