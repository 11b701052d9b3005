# Runs the frame benchmark with 150 cars (see tests/ctest/gui_traffic.cmake).
# Variables: BINARY, XVFB_RUN, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../app_smoke/gui_test_helpers.cmake)
brightmill_prepare_work()
brightmill_run_gui(PREFIX ${isolated} DATA "${WORK}/data" WINDOW 960x540 ARGS --bench-frames 20 --bench-cars 150)
if(NOT brightmill_errors MATCHES "150 cars on the streets")
  message(FATAL_ERROR "the streets were not filled:\n${brightmill_errors}")
endif()
string(REGEX MATCH "\\{\"frames\".*\\}" figures "${brightmill_output}")
if(NOT figures)
  message(FATAL_ERROR "no benchmark figures in the output:\n${brightmill_output}")
endif()
string(JSON draw_calls GET "${figures}" draw_calls)
# The city itself takes about a hundred calls; 150 cars drawn one by one would add over 1,500.
if(draw_calls GREATER 400)
  message(FATAL_ERROR "${draw_calls} draw calls for a street of 150 cars: the cars are not instanced")
endif()
message(STATUS "150 cars: ${draw_calls} draw calls")
