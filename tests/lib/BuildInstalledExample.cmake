# Installs the hotspot library, its headers and the tool (the install components libhsp1,
# libhsp-dev and hsp) into PREFIX, then builds the example program against what was installed,
# through find_package and through pkg-config, as C++17 and as C++20, and runs each.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${EXAMPLE_BUILD})
foreach(component libhsp1 libhsp-dev hsp)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component ${component})
endforeach()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
foreach(expected include/hsp/hsp.h include/hsp/hsp.hpp include/hsp/version.h include/hsp/limits.h include/hsp/values.h libhsp.so.1
        HspConfig.cmake HspConfigVersion.cmake HspTargets.cmake hsp.pc bin/hsp hsp.1)
  set(found FALSE)
  foreach(file ${installed})
    if(file STREQUAL expected OR file MATCHES "/${expected}$")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${expected} was not installed; installed: ${installed}")
  endif()
endforeach()

set(flags "")
if(SANITIZE)
  set(flags -fsanitize=address,undefined)
endif()

# The package asks an application for no newer standard than it uses: the compile line the
# example gets is its own -std, not one the imported target raises it to.
file(GLOB_RECURSE pc ${PREFIX}/*/hsp.pc)
get_filename_component(pcdir ${pc} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags --libs hsp)
set(pcout "${out}")
separate_arguments(pkgflags UNIX_COMMAND "${pcout}")
string(REGEX MATCH "-L([^ \n]+)" libdir "${pcout}")
set(pclibdir ${CMAKE_MATCH_1})
foreach(std 17 20)
  set(build ${EXAMPLE_BUILD}/c++${std})
  run(${CMAKE_COMMAND} -S ${EXAMPLE_SOURCE} -B ${build} -DCMAKE_PREFIX_PATH=${PREFIX}
      -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_CXX_FLAGS=${flags} -DCMAKE_CXX_STANDARD=${std}
      -DCMAKE_CXX_STANDARD_REQUIRED=ON -DCMAKE_CXX_EXTENSIONS=OFF
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  file(READ ${build}/compile_commands.json commands)
  if(NOT commands MATCHES "-std=c\\+\\+${std}[ \"]")
    message(FATAL_ERROR "the example was not compiled as C++${std}: ${commands}")
  endif()
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/hotspot_at ${FIXTURE} 25 20)
  if(NOT out STREQUAL "A\n")
    message(FATAL_ERROR "hotspot_at (C++${std}) printed '${out}', expected 'A'")
  endif()

  # The pkg-config file finds the library wherever the prefix was moved to.
  run(${COMPILER} -std=c++${std} -Wall -Wextra -pedantic -Werror ${flags}
      ${EXAMPLE_SOURCE}/hotspot_at.cpp ${pkgflags} -Wl,-rpath,${pclibdir}
      -o ${build}/hotspot_at_pc)
  run(${build}/hotspot_at_pc ${FIXTURE} 0 0)
  if(NOT out STREQUAL "none\n")
    message(FATAL_ERROR "hotspot_at_pc (C++${std}) printed '${out}', expected 'none'")
  endif()
endforeach()

# The installed tool runs from its own folder.
run(${PREFIX}/bin/hsp --version)
message(STATUS "installed and built the example: ${out}")
