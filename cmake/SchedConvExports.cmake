# Pins a shared library's dynamic symbols to the list in cmake/exports/<name>.map, where the
# linker takes version scripts. Hidden visibility alone lets the standard library's inline
# code (template statics, for one) slip into the export table.
function(schedconv_exports target name)
  set(map "${PROJECT_SOURCE_DIR}/cmake/exports/${name}.map")
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
  endif()
endfunction()
