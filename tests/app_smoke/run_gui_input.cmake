# Drives the real program under Xvfb with synthetic SDL events (tests/app_smoke/input_events.txt)
# on the six-house city and checks what each step left on screen, as printed by the script's
# "print" steps. Variables: BINARY, XVFB_RUN, CITY (save template), EVENTS, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/gui_test_helpers.cmake)
brightmill_prepare_work()

# The events count from the city showing, the screenshot (the end of the run) from the start:
# the margin is the load, several seconds in the sanitizer build.
brightmill_run_gui(PREFIX ${isolated} DATA "${WORK}/data" ECHO
                   ARGS --events "${EVENTS}" --screenshot "${WORK}/last.png" --after 10)

string(REGEX MATCHALL "events [^\n]*" steps "${brightmill_output}")
list(LENGTH steps count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "expected 6 printed steps, got ${count}")
endif()
list(GET steps 0 menu_opened)
list(GET steps 1 menu_closed)
list(GET steps 2 drag_pressed)
list(GET steps 3 dragged)
list(GET steps 4 tapped)
list(GET steps 5 escaped)
if(NOT menu_opened MATCHES "windows=\\[\\] menu=open")
  message(FATAL_ERROR "a 0 ms click on the menu button did not open the menu: ${menu_opened}")
endif()
if(NOT menu_closed MATCHES "menu=closed")
  message(FATAL_ERROR "a second 0 ms click did not close the menu: ${menu_closed}")
endif()
string(REGEX MATCH "camera=[^ ]*" camera_at_press "${drag_pressed}")
string(REGEX MATCH "camera=[^ ]*" camera_after_drag "${dragged}")
if(NOT dragged MATCHES "windows=\\[\\]" OR camera_at_press STREQUAL camera_after_drag)
  message(FATAL_ERROR "a drag from the house opened a window or did not pan: ${drag_pressed} / ${dragged}")
endif()
if(NOT tapped MATCHES "windows=\\[RealEstateWindow\\]")
  message(FATAL_ERROR "a short press on the house did not open its window: ${tapped}")
endif()
if(NOT escaped MATCHES "windows=\\[\\]")
  message(FATAL_ERROR "Escape did not close the window: ${escaped}")
endif()
