# The zone library behind named zones, as one target, schedconv_cctz, that the library links.
#
# With SCHEDCONV_CCTZ_SOURCE naming a cctz source tree (the Windows build), CctzFromSource
# builds it from there; otherwise it is the system's cctz (Debian's libcctz-dev, a plain
# library and headers without a CMake or pkg-config file of its own).
if(TARGET schedconv_cctz)
  return()
endif()

set(SCHEDCONV_CCTZ_SOURCE "" CACHE PATH
    "A cctz source tree to build the zone library from; empty takes the system's cctz")

if(SCHEDCONV_CCTZ_SOURCE)
  include(CctzFromSource)
  if(NOT TARGET schedconv_cctz)
    message(FATAL_ERROR "CctzFromSource defined no target schedconv_cctz from "
                        "${SCHEDCONV_CCTZ_SOURCE}")
  endif()
  return()
endif()

find_path(SCHEDCONV_CCTZ_INCLUDE_DIR cctz/time_zone.h)
find_library(SCHEDCONV_CCTZ_LIBRARY cctz)
if(NOT SCHEDCONV_CCTZ_INCLUDE_DIR OR NOT SCHEDCONV_CCTZ_LIBRARY)
  message(FATAL_ERROR "cctz, the zone library, is missing: install libcctz-dev, or set "
                      "SCHEDCONV_CCTZ_SOURCE to a cctz source tree")
endif()
add_library(schedconv_cctz UNKNOWN IMPORTED)
set_target_properties(schedconv_cctz PROPERTIES
  IMPORTED_LOCATION "${SCHEDCONV_CCTZ_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${SCHEDCONV_CCTZ_INCLUDE_DIR}")
