# How tests/ctest/gui_*.cmake register the scripts that run the real program under Xvfb.
include_guard(GLOBAL)
find_program(XVFB_RUN_PROGRAM xvfb-run)

# Registers the test NAME: SCRIPT run with cmake -P, given the game (BINARY), xvfb-run
# (XVFB_RUN), its own work folder (WORK, NAME_data in the build folder) and a -D for each
# NAME=VALUE of DEFINES; serial, without a sound device, at most TIMEOUT seconds (default 150).
# Registers nothing without the desktop program or xvfb-run.
function(brightmill_add_gui_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 gui "" "TIMEOUT" "DEFINES")
  if(NOT BRIGHTMILL_APP OR NOT XVFB_RUN_PROGRAM)
    return()
  endif()
  if(NOT gui_TIMEOUT)
    set(gui_TIMEOUT 150)
  endif()
  set(definitions)
  foreach(definition IN LISTS gui_DEFINES)
    list(APPEND definitions "-D${definition}")
  endforeach()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:brightmill> -DXVFB_RUN=${XVFB_RUN_PROGRAM} ${definitions}
                   -DWORK=${CMAKE_BINARY_DIR}/${name}_data -P ${script})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${gui_TIMEOUT} ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
endfunction()
