# Warnings are set per target so that consumers of our libraries are not forced into them.
function(dovrek_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(DOVREK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
