# Run by CPack after it has built the packages (CPACK_POST_BUILD_SCRIPTS). CPack gives a package
# that holds a shared library in /usr/lib a postinst and a postrm that call ldconfig. dpkg has a
# trigger for that: ldconfig runs once, after every package of an installation is unpacked.
# Each package's control area is rewritten without those two scripts; the packages named in
# CPACK_HSE_LDCONFIG_PACKAGES (those with a library others link) activate the trigger instead.
find_program(DPKG_DEB dpkg-deb REQUIRED)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  run(${DPKG_DEB} --field ${deb} Package)
  string(STRIP "${out}" package)
  get_filename_component(folder ${deb} DIRECTORY)
  set(tree ${folder}/_finish/${package})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${folder}/_finish)
  run(${DPKG_DEB} --raw-extract ${deb} ${tree})

  set(changed FALSE)
  foreach(script postinst postrm)
    set(path ${tree}/DEBIAN/${script})
    if(EXISTS ${path})
      # Only the scripts CPack wrote for ldconfig: anything else is the package's own.
      file(READ ${path} text)
      string(REGEX REPLACE "#[^\n]*\n|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]"
                           "" rest "${text}")
      if(rest STREQUAL "" AND text MATCHES "ldconfig")
        file(REMOVE ${path})
        set(changed TRUE)
      endif()
    endif()
  endforeach()
  if(package IN_LIST CPACK_HSE_LDCONFIG_PACKAGES)
    file(WRITE ${tree}/DEBIAN/triggers "activate-noawait ldconfig\n")
    file(CHMOD ${tree}/DEBIAN/triggers PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set(changed TRUE)
  endif()
  if(changed)
    run(${DPKG_DEB} --root-owner-group --build ${tree} ${deb})
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
file(REMOVE_RECURSE ${folder}/_finish)
