# The documentation's list of the public headers is the build's: no header missing, none
# extra, none twice. Run with cmake -DDOC=<the document> -DHEADER_LIST=<the build's list, one
# header a line> -P DocumentedHeaders.cmake.
#
# The document's list is its first run of bullet lines that each begin with a header in
# backquotes and angle brackets, such as
#   - `<schedconv/SchedConv.h>`: the record, its text and its runs
# (a bullet's text may go on over lines indented by two blanks).
cmake_minimum_required(VERSION 3.19)

if(NOT DOC OR NOT HEADER_LIST)
  message(FATAL_ERROR "run with -DDOC=... -DHEADER_LIST=...")
endif()
file(STRINGS "${HEADER_LIST}" listed)
file(STRINGS "${DOC}" lines)

set(documented)
set(state before)  # before the list, in it, after it
foreach(line IN LISTS lines)
  if(line MATCHES "^- `<([^>`]+)>`")
    if(state STREQUAL "after")
      continue()
    endif()
    set(state in)
    list(APPEND documented "${CMAKE_MATCH_1}")
  elseif(state STREQUAL "in" AND NOT line MATCHES "^  [^ ]")
    set(state after)
  endif()
endforeach()

if(NOT documented)
  message(FATAL_ERROR "${DOC} has no list of public headers (lines beginning - `<name.h>`)")
endif()
set(faults)
set(seen)
foreach(header IN LISTS documented)
  if(header IN_LIST seen)
    list(APPEND faults "listed twice: ${header}")
  endif()
  list(APPEND seen "${header}")
  if(NOT header IN_LIST listed)
    list(APPEND faults "not a public header: ${header}")
  endif()
endforeach()
foreach(header IN LISTS listed)
  if(NOT header IN_LIST documented)
    list(APPEND faults "not documented: ${header}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "${DOC}'s list of public headers differs from the build's:\n  ${shown}")
endif()
