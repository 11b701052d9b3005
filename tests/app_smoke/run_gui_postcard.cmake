# Runs the real program under Xvfb on the six-house city, opens the main menu's share item,
# shares the postcard and checks the PNG kept in the pictures folder that user-dirs.dirs names:
# there, 1600 x 900, and not blank. Also takes a screenshot of the window showing the postcard.
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT (screenshot), WORK.
include(${CMAKE_CURRENT_LIST_DIR}/gui_test_helpers.cmake)
brightmill_prepare_work()
# The desktop's own name for the pictures folder, as xdg-user-dirs writes it.
file(WRITE "${WORK}/home/config/user-dirs.dirs" "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n")

brightmill_run_gui(PREFIX ${isolated} DATA "${WORK}/data" ECHO
                   ARGS --tap Menu/MenuButton --tap Menu/Share --tap PostCardWindow/buttonInviteFriends
                        --screenshot "${OUT}" --after 5 --print-windows)
brightmill_expect_window(PostCardWindow "the share item did not open the postcard window")

file(GLOB postcards "${WORK}/home/Bilder/Brightmill/Brightmill-*.png")
list(LENGTH postcards count)
if(NOT count EQUAL 1)
  message("${brightmill_errors}")
  message(FATAL_ERROR "expected one postcard in ${WORK}/home/Bilder/Brightmill, found ${count}")
endif()
brightmill_check_png("${postcards}" 1600 900 "the postcard")
brightmill_check_png("${OUT}" 1280 720)
