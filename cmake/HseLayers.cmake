# Each layer target gets an include folder of its own in the build tree that holds only its
# own headers (symbolic links to the sources), so a layer can include exactly the layers it
# links and a wrong include fails to build. Sources keep including "layer/File.h".

# hse_expose_folder(target folder): every header of the source folder `folder`.
function(hse_expose_folder target folder)
  set(dir ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# hse_expose_headers(target folder header...): only the named headers of `folder`.
function(hse_expose_headers target folder)
  set(dir ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${dir}/${folder})
  file(MAKE_DIRECTORY ${dir}/${folder})
  foreach(header ${ARGN})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${dir}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# hse_layer_rule(target FORBIDS library...): the layer must not link any of the libraries,
# directly or through the targets it links; checked once every target is known (a rule that
# is broken stops the configuration with the path that breaks it).
function(hse_layer_rule target)
  cmake_parse_arguments(PARSE_ARGV 1 rule "" "" "FORBIDS")
  set_property(GLOBAL APPEND PROPERTY HSE_LAYER_RULES "${target}")
  set_property(GLOBAL PROPERTY HSE_LAYER_RULE_${target} "${rule_FORBIDS}")
endfunction()

# Follows the link libraries of `target` (PUBLIC, PRIVATE and INTERFACE) and fails on any
# that the rule of `layer` forbids. Each target is looked at once (static libraries may link
# each other both ways).
function(_hse_check_links layer target forbidden path)
  get_property(seen GLOBAL PROPERTY HSE_LAYER_SEEN)
  if(target IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY HSE_LAYER_SEEN ${target})
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS links interface)
    if(NOT lib OR lib MATCHES "^\\$<")
      continue()
    endif()
    if(lib IN_LIST forbidden)
      message(FATAL_ERROR "${layer} must not link ${lib} (through ${path} -> ${lib})")
    endif()
    if(TARGET ${lib} AND lib MATCHES "^hse")
      _hse_check_links(${layer} ${lib} "${forbidden}" "${path} -> ${lib}")
    endif()
  endforeach()
endfunction()

function(hse_check_layer_rules)
  get_property(layers GLOBAL PROPERTY HSE_LAYER_RULES)
  foreach(layer IN LISTS layers)
    get_property(forbidden GLOBAL PROPERTY HSE_LAYER_RULE_${layer})
    set_property(GLOBAL PROPERTY HSE_LAYER_SEEN "")
    _hse_check_links(${layer} ${layer} "${forbidden}" ${layer})
  endforeach()
endfunction()
