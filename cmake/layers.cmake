# The layers and what each may include. Every layer's code names headers by
# their folder ("platform/world.hpp"); a target gets an include root that
# holds links to just the folders its layer may see, so a header from a layer
# below the rule does not even resolve. check_layers.cmake says the same in
# words before anything compiles.
#
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)

# tav_sees(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...): an include root
# for `target` with links to these top-level folders only.
function(tav_sees target scope)
  string(REPLACE ";" "_" view_name "${target}_${scope}")
  set(view ${CMAKE_BINARY_DIR}/layers/${view_name})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()

# tav_layer(<target> <layer> [PRIVATE]): the target is code of `layer` and
# sees what that layer may include; the include check runs before it
# compiles. What it sees passes on to the targets that link it, unless
# PRIVATE: the engine keeps its own headers to itself, so the game that links
# it still sees only platform/.
function(tav_layer target layer)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    tav_sees(${target} INTERFACE ${TAV_LAYER_${layer}})
  elseif(ARGV2 STREQUAL "PRIVATE")
    tav_sees(${target} PRIVATE ${TAV_LAYER_${layer}})
  else()
    tav_sees(${target} PUBLIC ${TAV_LAYER_${layer}})
  endif()
  add_dependencies(${target} tav_layer_check)
endfunction()

add_custom_target(tav_layer_check
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that each layer includes only the layers below it"
  VERBATIM)
