# Runs the layer check (cmake/CheckLayer.cmake) on two small engine trees: in one, files
# reach up (by a private header, or by a public one that a layer above implements) or
# talk to a third-party library outside platform, and the check must fail naming each
# file and the rule it breaks; the other is clean and must pass.
#   cmake -DKWZ_CHECK=<CheckLayer.cmake> -DKWZ_FIXTURES=<fixtures> -DKWZ_WORK=<folder> -P CheckLayerTest.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

function(run_check tree layer)
  set(stamp ${KWZ_WORK}/${tree}-${layer}.stamp)
  file(REMOVE ${stamp})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DKWZ_ENGINE_DIR=${KWZ_FIXTURES}/${tree} -DKWZ_LAYER=${layer} -DKWZ_STAMP=${stamp}
            -P ${KWZ_CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result ${result} PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
  if(EXISTS ${stamp})
    set(stamped TRUE PARENT_SCOPE)
  else()
    set(stamped FALSE PARENT_SCOPE)
  endif()
endfunction()

# layer | what the message must name (a regular expression), one per fault of the layer
set(reaching_cases
  "platform|platform/Upward.h: includes \"core/Log.h\": platform may not include a header of core"
  "core|core/ReachesUp.cpp: includes \"sprites/SpriteTables.h\": core may not include a header of sprites"
  "sprites|sprites/UsesSdl.cpp: includes <SDL.h>: only platform may include SDL"
  "maps|maps/Glyphs.cpp: includes <ft2build.h>: only platform may include"
  "maps|maps/Glyphs.cpp: includes \"../root/EngineParts.h\": maps may not include a header of root"
  "maps|maps/MapFiles.cpp: includes <kwz210/ClassFactory.h>: maps may not include a public header that root implements"
  "platform|platform/Error.cpp: includes <kwz210/Numbers.h>: platform may not include a public header that core implements"
  "root|root/Decode.cpp: includes <libavformat/avformat.h>: only platform may include")
foreach(case ${reaching_cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 expected)
  run_check(reaching ${layer})
  if(result EQUAL 0 OR stamped)
    string(APPEND failures "the ${layer} layer of the reaching tree passed the check\n")
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  string(FIND "${flat}" "${expected}" at)
  if(at LESS 0)
    string(APPEND failures "the ${layer} check did not say '${expected}'; it said:\n${output}\n")
  endif()
endforeach()
# What the reaching layers may include is not reported: a private header of the layer
# below, a public header of the layer's own.
run_check(reaching maps)
if(output MATCHES "sprites/SpriteTables.h|kwz210/Map.h")
  string(APPEND failures "the maps check reported an include it allows:\n${output}\n")
endif()
run_check(reaching platform)
if(output MATCHES "kwz210/Error.h")
  string(APPEND failures "the platform check reported the public header it implements:\n${output}\n")
endif()

foreach(layer platform core sprites maps root)
  run_check(clean ${layer})
  if(NOT result EQUAL 0 OR NOT stamped)
    string(APPEND failures "the ${layer} layer of the clean tree failed the check:\n${output}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "The layer check fails every reaching layer with its file and rule, and passes a clean tree")
