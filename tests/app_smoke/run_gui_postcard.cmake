# Runs the real program under Xvfb on the six-house city, opens the main menu's share item,
# shares the postcard and checks the PNG kept in the pictures folder that user-dirs.dirs names:
# there, 1600 x 900, and not blank. Also takes a screenshot of the window showing the postcard.
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT (screenshot), WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home/config")
file(REMOVE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/gui_test_helpers.cmake)
brightmill_isolated(isolated "${WORK}")
# The desktop's own name for the pictures folder, as xdg-user-dirs writes it.
file(WRITE "${WORK}/home/config/user-dirs.dirs" "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n")

file(READ "${CITY}" city)
brightmill_import_city("${city}" "${WORK}/data" ${isolated})

execute_process(
  COMMAND ${isolated} "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${BINARY}" --data-dir "${WORK}/data" --window 1280x720 --tap Menu/MenuButton --tap Menu/Share
          --tap PostCardWindow/buttonInviteFriends --screenshot "${OUT}" --after 5 --print-windows
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output
  ERROR_VARIABLE run_errors
  TIMEOUT 90)
message("${run_output}")
if(NOT run_result EQUAL 0)
  message("${run_errors}")
  message(FATAL_ERROR "brightmill exited with ${run_result}")
endif()
if(NOT run_output MATCHES "Open windows: [^\n]*PostCardWindow")
  message("${run_errors}")
  message(FATAL_ERROR "the share item did not open the postcard window")
endif()

file(GLOB postcards "${WORK}/home/Bilder/Brightmill/Brightmill-*.png")
list(LENGTH postcards count)
if(NOT count EQUAL 1)
  message("${run_errors}")
  message(FATAL_ERROR "expected one postcard in ${WORK}/home/Bilder/Brightmill, found ${count}")
endif()
execute_process(COMMAND "${CHECKER}" ${postcards} 1600 900 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the postcard ${postcards} failed the check")
endif()
execute_process(COMMAND "${CHECKER}" "${OUT}" 1280 720 RESULT_VARIABLE screen_result)
if(NOT screen_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} failed the check")
endif()
