# nlohmann_json, header-only, for the tool and its tests; the library never uses it.
#
# A cross build takes the build machine's copy, as nothing is compiled of it, but only its own
# headers: the build machine's include folder on the compiler's path would hide the target's
# C library headers.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  get_target_property(schedconv_json_dirs nlohmann_json::nlohmann_json
    INTERFACE_INCLUDE_DIRECTORIES)
  find_path(SCHEDCONV_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS ${schedconv_json_dirs}
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(schedconv_json_staged "${PROJECT_BINARY_DIR}/json-include")
  file(COPY "${SCHEDCONV_NLOHMANN_JSON_DIR}/nlohmann" DESTINATION "${schedconv_json_staged}")
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${schedconv_json_staged}")
else()
  find_package(nlohmann_json 3 REQUIRED)
endif()
