# A program links the engine once: either the shared library kwz210 or its static layers
# (kwz210_layers), never both, which would give it two engine states. Checked when the
# build is configured, over every program and library of the project and what each
# links, directly or through other targets.

# The targets that `target` links, directly or through the targets it links.
function(kwz_linked_targets target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(type ${current} TYPE)
    set(items "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND current STREQUAL target)
      get_target_property(items ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(item ${items} ${interface})
      # $<LINK_ONLY:x>, $<BUILD_INTERFACE:x>, $<LINK_LIBRARY:FEATURE,x,y>: the targets inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:([A-Z_]+,)?" "" item "${item}")
      string(REGEX REPLACE ">$" "" item "${item}")
      string(REPLACE "," ";" names "${item}")
      foreach(name ${names})
        if(TARGET ${name} AND NOT name IN_LIST seen)
          list(APPEND seen ${name})
          list(APPEND queue ${name})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(kwz_check_engine_links dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target STREQUAL "kwz210" OR NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    kwz_linked_targets(${target} linked)
    if("kwz210" IN_LIST linked AND "kwz_root" IN_LIST linked)
      message(FATAL_ERROR "${target} links both kwz210 and the engine's static layers (kwz210_layers): "
                          "two engine states in one program. Link one of them.")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    kwz_check_engine_links(${subdir})
  endforeach()
endfunction()

kwz_check_engine_links(${PROJECT_SOURCE_DIR})
