# zic, the zone compiler, and the zone database as its input (tzdata.zi), for the builds that
# ship a zoneinfo tree of their own (the Windows DLL, the WebAssembly package). zic runs on the
# build machine, so it is looked for outside a cross build's root.
find_program(SCHEDCONV_ZIC zic PATHS /usr/sbin /sbin NO_CMAKE_FIND_ROOT_PATH)
set(SCHEDCONV_TZDATA_SOURCE "/usr/share/zoneinfo/tzdata.zi" CACHE FILEPATH
    "The zone database as zic input (tzdata.zi), compiled into the zoneinfo tree a build ships")
if(NOT SCHEDCONV_ZIC)
  message(FATAL_ERROR "zic, the zone compiler, is missing (Debian: libc-bin)")
endif()
if(NOT EXISTS "${SCHEDCONV_TZDATA_SOURCE}")
  message(FATAL_ERROR "The zone database source ${SCHEDCONV_TZDATA_SOURCE} is missing "
                      "(Debian: tzdata)")
endif()
