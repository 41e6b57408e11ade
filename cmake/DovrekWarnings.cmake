# Warnings are set per target so that consumers of our libraries are not forced into them.
function(dovrek_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12's -Wrestrict misfires on std::string concatenation once optimised (GCC bug 105329,
  # mended in GCC 13): it names memcpy calls of 2^63 bytes that no code makes.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(DOVREK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
