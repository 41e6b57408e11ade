# The layering, enforced by the compiler. Sources include headers from the project root
# ("engine/design.h"), so no target may put the root itself on the include path: each
# exports a folder in the build tree holding one link, to its own source folder. A target
# then sees the folders of what it links, and an include across the layers does not compile.

# dovrek_include_root(target...): the current folder as the targets' one include root.
function(dovrek_include_root)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  foreach(target ${ARGN})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endforeach()
endfunction()

# Refuses a target of the layers that puts the whole tree on an include path; tests, benchmarks
# and fuzzers stand outside the layers and may.
function(dovrek_check_include_roots)
  get_property(folders DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    cmake_path(GET folder FILENAME name)
    if(name MATCHES "^(tests|bench|fuzz)$")
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(own ${target} INCLUDE_DIRECTORIES)
      get_target_property(exported ${target} INTERFACE_INCLUDE_DIRECTORIES)
      if("${PROJECT_SOURCE_DIR}" IN_LIST own OR "${PROJECT_SOURCE_DIR}" IN_LIST exported)
        message(FATAL_ERROR "${target} (${name}/) puts the whole source tree on its include "
                            "path; call dovrek_include_root(${target}) instead")
      endif()
    endforeach()
  endforeach()
endfunction()
