# Installs the hotspot library and tool (the install component "hsp") into PREFIX, then builds the example program against what was
# installed, once through find_package and once through pkg-config, and runs both.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${EXAMPLE_BUILD})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component hsp)

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
foreach(expected include/hsp/hsp.h include/hsp/hsp.hpp include/hsp/version.h include/hsp/limits.h libhsp.so.1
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

run(${CMAKE_COMMAND} -S ${EXAMPLE_SOURCE} -B ${EXAMPLE_BUILD} -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_CXX_FLAGS=${flags})
run(${CMAKE_COMMAND} --build ${EXAMPLE_BUILD})
run(${EXAMPLE_BUILD}/hotspot_at ${FIXTURE} 25 20)
if(NOT out STREQUAL "A\n")
  message(FATAL_ERROR "hotspot_at printed '${out}', expected 'A'")
endif()

# The pkg-config file finds the library wherever the prefix was moved to.
file(GLOB_RECURSE pc ${PREFIX}/*/hsp.pc)
get_filename_component(pcdir ${pc} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags --libs hsp)
separate_arguments(pkgflags UNIX_COMMAND "${out}")
string(REGEX MATCH "-L([^ \n]+)" libdir "${out}")
run(${COMPILER} -std=c++20 ${flags} ${EXAMPLE_SOURCE}/hotspot_at.cpp ${pkgflags}
    -Wl,-rpath,${CMAKE_MATCH_1} -o ${EXAMPLE_BUILD}/hotspot_at_pc)
run(${EXAMPLE_BUILD}/hotspot_at_pc ${FIXTURE} 0 0)
if(NOT out STREQUAL "none\n")
  message(FATAL_ERROR "hotspot_at_pc printed '${out}', expected 'none'")
endif()

# The installed tool runs from its own folder.
run(${PREFIX}/bin/hsp --version)
message(STATUS "installed and built the example: ${out}")
