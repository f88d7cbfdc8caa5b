# Warnings for the project's own targets; errors when SCHEDCONV_WARNINGS_AS_ERRORS is ON, in the
# cache or in the environment (read at every configure, so CI needs no preset of its own).
function(schedconv_warnings target)
  set(as_errors OFF)
  if(SCHEDCONV_WARNINGS_AS_ERRORS OR "$ENV{SCHEDCONV_WARNINGS_AS_ERRORS}")
    set(as_errors ON)
  endif()
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${as_errors}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${as_errors}>:-Werror>)
  endif()
endfunction()
