# Runs the frame benchmark with 150 cars (see tests/ctest/gui_traffic.cmake).
# Variables: BINARY, XVFB_RUN, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
include(${CMAKE_CURRENT_LIST_DIR}/../../app_smoke/gui_test_helpers.cmake)
brightmill_isolated(isolated "${WORK}")
execute_process(
  COMMAND ${isolated} "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${BINARY}" --data-dir "${WORK}/data" --window 960x540 --bench-frames 20 --bench-cars 150
  RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_errors TIMEOUT 90)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "brightmill exited with ${run_result}\n${run_errors}")
endif()
if(NOT run_errors MATCHES "150 cars on the streets")
  message(FATAL_ERROR "the streets were not filled:\n${run_errors}")
endif()
string(REGEX MATCH "\\{\"frames\".*\\}" figures "${run_output}")
if(NOT figures)
  message(FATAL_ERROR "no benchmark figures in the output:\n${run_output}")
endif()
string(JSON draw_calls GET "${figures}" draw_calls)
# The city itself takes about a hundred calls; 150 cars drawn one by one would add over 1,500.
if(draw_calls GREATER 400)
  message(FATAL_ERROR "${draw_calls} draw calls for a street of 150 cars: the cars are not instanced")
endif()
message(STATUS "150 cars: ${draw_calls} draw calls")
