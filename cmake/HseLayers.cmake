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
