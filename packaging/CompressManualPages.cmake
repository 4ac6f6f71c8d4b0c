# Run by CPack once the packages' files are staged (CPACK_PRE_BUILD_SCRIPTS): manual pages go
# into Debian packages compressed, at most compression and with no name or time in the header,
# as Debian's own tools leave them. An installed tree (cmake --install) keeps them plain.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(page IN LISTS pages)
  if(page MATCHES "/share/man/(.+/)?man[1-9]/[^/]+\\.[1-9][a-z]*$" AND NOT IS_SYMLINK ${page})
    execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not compress ${page}")
    endif()
  endif()
endforeach()
