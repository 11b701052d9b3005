# Runs the real program under Xvfb on an empty data folder, taps a plot, takes a screenshot
# and checks that the frame is not blank. The PNG stays in the build folder as an artefact.
# Variables: BINARY, CHECKER, XVFB_RUN, OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(REMOVE "${OUT}")
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${BINARY}" --data-dir "${WORK}" --screenshot "${OUT}" --after 4 --click-plot "Plot (5)"
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output
  ERROR_VARIABLE run_output
  TIMEOUT 90)
message("${run_output}")
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "brightmill exited with ${run_result}")
endif()
execute_process(COMMAND "${CHECKER}" "${OUT}" 1280 720 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} failed the check")
endif()
