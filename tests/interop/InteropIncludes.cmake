# Interop reads schedules through the library's public interface, as a host does, and takes
# of the library's inside only the rules that say what a record means and the zones the runs
# are reckoned in, so that it states no rule of its own: the record's rules
# (schedconv/RecordRules.h, schedconv/FloorDivision.h) and the zone interface with its zones
# (platform/Zone.h, platform/FixedZone.h, platform/LocalZone.h, platform/NamedZone.h). Never
# the text patterns, the catalogue, the assertion reports, the module or the machine's bias
# query. Run with -DINTEROP_DIR=<the interop folder>.
cmake_minimum_required(VERSION 3.16)
set(public_headers schedconv/SchedConv.h schedconv/Interop.h schedconv/Version.h
  schedconv/Calendar.h schedconv/Rules.h schedconv/Spans.h schedconv/Refusal.h)
set(inside schedconv/RecordRules.h schedconv/FloorDivision.h platform/Zone.h
  platform/FixedZone.h platform/LocalZone.h platform/NamedZone.h)
file(GLOB sources "${INTEROP_DIR}/*.cpp" "${INTEROP_DIR}/*.h")
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND faults "${source}: ${line}")
      continue()
    endif()
    set(name "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      # The standard library, and the library's public headers.
      if(name MATCHES "/" AND NOT name IN_LIST public_headers)
        list(APPEND faults "${source}: ${line}")
      endif()
    elseif(name MATCHES "^interop/")
      # Interop's own files, beside the one that includes them.
      string(REGEX REPLACE "^interop/" "" own "${name}")
      if(NOT EXISTS "${INTEROP_DIR}/${own}")
        list(APPEND faults "${source}: ${line}")
      endif()
    elseif(NOT name IN_LIST inside)
      list(APPEND faults "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no sources under ${INTEROP_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "interop includes the library's inside beyond its rules and zones:\n  ${shown}")
endif()
