# Opens the settings window of a prepared city (theme "Automatic" in its stored settings) under
# Xvfb twice, the desktop light and then dark (BRIGHTMILL_COLOR_SCHEME), and screenshots it:
# OUT_light.png and OUT_dark.png. Both must show the window; the dark one must be darker.
# Variables: BINARY, CHECKER, COMPARER, XVFB_RUN, CITY (save template), OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/gui_test_helpers.cmake)
file(READ "${CITY}" city)
string(REPLACE "\"settings\": {" "\"settings\": {\n    \"theme\": {\"type\": \"int\", \"value\": 2}," city "${city}")

foreach(scheme light dark)
  set(work "${WORK}/${scheme}")
  set(shot "${OUT}_${scheme}.png")
  file(MAKE_DIRECTORY "${work}/data" "${work}/home")
  file(REMOVE "${shot}")
  # GTK's settings are never read either: HOME and the XDG folders point into WORK.
  brightmill_isolated(isolated "${work}" BRIGHTMILL_COLOR_SCHEME=${scheme})
  brightmill_import_city("${city}" "${work}/data" ${isolated})
  brightmill_run_gui(PREFIX ${isolated} DATA "${work}/data" ECHO LABEL "${scheme}: "
                     ARGS --screenshot "${shot}" --after 5 --tap Menu/MenuButton --tap Menu/OpenSettings --print-windows)
  brightmill_expect_window(SettingsWindow "the settings window did not open (${scheme})")
  brightmill_check_png("${shot}" 1280 720)
endforeach()

execute_process(COMMAND "${COMPARER}" "${OUT}_light.png" "${OUT}_dark.png" RESULT_VARIABLE compare_result)
if(NOT compare_result EQUAL 0)
  message(FATAL_ERROR "the settings window is not darker in the dark look")
endif()
