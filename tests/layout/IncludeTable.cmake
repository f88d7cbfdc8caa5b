# Which folder may include which: the one table of the source tree's layers, checked over
# every file of every folder. Includes run downward only: the public headers take nothing
# but each other; platform/ takes nothing from above but the calendar, a leaf public header;
# the tool, the bindings, the examples and the host-like tests take only the public headers.
#
# Run with cmake -DSOURCE_DIR=<the source tree> -DHEADER_LIST=<the build's list of public
# headers, one a line, as hosts spell them> -P IncludeTable.cmake.
#
# A row names a folder (it holds for the folders below it unless they have a row of their
# own) and what its files may include besides the standard library, the system's headers
# (<unistd.h>, <sys/stat.h>, <windows.h>) and the files of the row's folder and below it: folders and
# files of the source tree, and other libraries by their first folder ("cctz/"). Public
# headers are the files of include/, spelt <schedconv/...> or <quarnlog/...>. A folder with
# sources and no row is a fault, so a new folder gets its row when it is made.
cmake_minimum_required(VERSION 3.19)

set(public "include/schedconv include/quarnlog")
set(rows
  "include/schedconv:"
  "include/quarnlog:"
  "module:"
  "diag: include/quarnlog"
  "quarnlog: include/quarnlog"
  "catalogue: module"
  "platform: include/schedconv/Calendar.h cctz/ absl/"
  "schedconv: ${public} catalogue diag module platform"
  # Interop reads schedules through the public interface, as a host does, and of the inside
  # takes only the rules that say what a record means and the zones the runs are reckoned
  # in, so that it states no rule of its own: never the text patterns, the catalogue, the
  # assertion reports, the module or the machine's bias query.
  "interop: include/schedconv schedconv/RecordRules.h schedconv/FloorDivision.h schedconv/AsciiCase.h platform/Zone.h platform/FixedZone.h platform/LocalZone.h platform/NamedZone.h"
  "tools: ${public} nlohmann/"
  "web: ${public} emscripten/"
  "bindings: ${public} emscripten/ pybind11/"
  "python: ${public} pybind11/"
  "examples: ${public}"
  "bench: ${public} benchmark/ libical/"
  "fuzz: ${public} interop platform/NamedZone.h platform/CctzApi.h tests/support/TzifWriter.h"
  # Tests reach inside; those that stand for a host take what a host takes.
  "tests: ${public} catalogue diag module platform schedconv interop tests/support tests/diag gtest/ gmock/ cctz/ absl/"
  "tests/support: ${public}"
  "tests/tools: ${public} gtest/ gmock/ nlohmann/"
  "tests/package: ${public}"
  "tests/quarnlog/exit: ${public}")

if(NOT SOURCE_DIR OR NOT HEADER_LIST)
  message(FATAL_ERROR "run with -DSOURCE_DIR=... -DHEADER_LIST=...")
endif()
file(STRINGS "${HEADER_LIST}" listed)

# The sources: every C and C++ file and header template of the tree, but the build trees
# (build/, a package's build/ and dist/), hidden folders and what an ecosystem's installer
# brings (node_modules/, a virtual environment in a hidden folder).
file(GLOB top RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES true "${SOURCE_DIR}/*")
set(sources)
foreach(entry IN LISTS top)
  if(entry MATCHES "^(\\.|build$|build-|out$)" OR NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${entry}/*.cpp"
       "${SOURCE_DIR}/${entry}/*.cc" "${SOURCE_DIR}/${entry}/*.c" "${SOURCE_DIR}/${entry}/*.h"
       "${SOURCE_DIR}/${entry}/*.hpp" "${SOURCE_DIR}/${entry}/*.h.in"
       "${SOURCE_DIR}/${entry}/*.rc" "${SOURCE_DIR}/${entry}/*.rc.in")
  list(FILTER found EXCLUDE
       REGEX "(^|/)(\\.[^/]*|node_modules|build|build-[^/]*|dist|[^/]*\\.egg-info)/")
  list(APPEND sources ${found})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()

# The row of a folder: its own, else its nearest parent's.
function(row_of folder out)
  set(best "")
  set(best_length -1)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE ":.*" "" key "${row}")
    string(LENGTH "${key}" length)
    if((folder STREQUAL key OR folder MATCHES "^${key}/") AND length GREATER best_length)
      set(best "${row}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Whether `target` (a file of the tree, or another library's first folder) is in `allowed`.
function(allows allowed target out)
  set(found OFF)
  foreach(entry IN LISTS allowed)
    if(target STREQUAL entry OR target MATCHES "^${entry}/")
      set(found ON)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(faults)
set(unlisted_folders)
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  row_of("${folder}" row)
  if(row STREQUAL "")
    list(APPEND unlisted_folders "${folder}")
    continue()
  endif()
  # A row's folder and all below it are one part: its files may include each other.
  string(REGEX REPLACE ":.*" "" part "${row}")
  string(REGEX REPLACE "^[^:]*:" "" allowed "${row}")
  string(STRIP "${allowed}" allowed)
  separate_arguments(allowed UNIX_COMMAND "${allowed}")
  list(APPEND allowed "${part}")
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]+[A-Z_][A-Z0-9_]*[ \t]*$" OR line MATCHES "\"@[a-z_]+@\"")
      continue()  # a file the build names (the catalogue source), not a header of the tree
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND faults "${source}: ${line}: not an include this check can read")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    # What the include names: a file of the tree, found where the compiler would find it, or
    # the header of another library.
    set(target "")
    if(quoted STREQUAL "\"")
      # The including file's folder and each folder above it (a part's own include root, such
      # as tests/ for "support/..." or tools/ for its subfolders), then include/.
      set(places)
      set(place "${folder}")
      while(NOT place STREQUAL "")
        list(APPEND places "${place}")
        get_filename_component(place "${place}" DIRECTORY)
      endwhile()
      list(APPEND places . include)
      foreach(place IN LISTS places)
        if(target STREQUAL "" AND EXISTS "${SOURCE_DIR}/${place}/${name}")
          file(RELATIVE_PATH target "${SOURCE_DIR}" "${SOURCE_DIR}/${place}/${name}")
        endif()
      endforeach()
    elseif(name MATCHES "^(schedconv|quarnlog)/")
      set(target "include/${name}")
    endif()
    if(target MATCHES "^include/")
      string(REGEX REPLACE "^include/" "" public_name "${target}")
      if(NOT public_name IN_LIST listed)
        list(APPEND faults "${source}: ${line}: not a public header (${HEADER_LIST})")
        continue()
      endif()
    endif()
    if(target STREQUAL "")
      if(NOT name MATCHES "/")
        continue()  # the standard library or the system's
      endif()
      string(REGEX REPLACE "/.*" "/" library "${name}")
      if(library STREQUAL "sys/")
        continue()
      endif()
      allows("${allowed}" "${library}" permitted)
      if(NOT permitted)
        list(APPEND faults "${source}: ${line}: ${folder}/ may not use ${library}")
      endif()
      continue()
    endif()
    get_filename_component(target_folder "${target}" DIRECTORY)
    if(target_folder STREQUAL folder)
      continue()
    endif()
    allows("${allowed}" "${target}" permitted)
    if(NOT permitted)
      list(APPEND faults "${source}: ${line}: ${folder}/ may not include ${target}")
    endif()
  endforeach()
endforeach()

# Every header of include/ is a listed public header, and every listed one is there.
file(GLOB_RECURSE in_tree RELATIVE "${SOURCE_DIR}/include" "${SOURCE_DIR}/include/*")
list(TRANSFORM in_tree REPLACE "\\.in$" "")
list(SORT in_tree)
if(NOT in_tree STREQUAL listed)
  list(APPEND faults "include/ holds ${in_tree}, the build lists ${listed}")
endif()

if(unlisted_folders)
  list(REMOVE_DUPLICATES unlisted_folders)
  list(JOIN unlisted_folders ", " shown)
  list(APPEND faults "folders without a row in the include table: ${shown}")
endif()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "includes that the table does not allow:\n  ${shown}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include as the table allows")
