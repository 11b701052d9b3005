# What the scripts that run the real program under Xvfb share; include() it from a script run
# with cmake -P.

# Sets OUT_VAR to a command prefix that points HOME and the XDG folders into WORK_DIR/home, so
# the player's own files are never read or written. Further NAME=VALUE arguments are added.
function(brightmill_isolated out_var work_dir)
  set(${out_var} ${CMAKE_COMMAND} -E env HOME=${work_dir}/home XDG_DATA_HOME=${work_dir}/home/data
      XDG_CONFIG_HOME=${work_dir}/home/config XDG_STATE_HOME=${work_dir}/home/state ${ARGN} PARENT_SCOPE)
endfunction()

# Imports the save text CITY_TEXT into DATA_DIR with BINARY, run through the command prefix
# given as further arguments; the test stops when the import fails. "@LAST_TIME_ONLINE@" becomes
# now (a city left longer opens its welcome-back report, a later day its daily reward), and
# brightmill_now in the caller holds that moment.
function(brightmill_import_city city_text data_dir)
  string(TIMESTAMP now "%s" UTC)
  string(REPLACE "@LAST_TIME_ONLINE@" "${now}" city "${city_text}")
  file(MAKE_DIRECTORY "${data_dir}")
  file(WRITE "${data_dir}.json" "${city}")
  execute_process(COMMAND ${ARGN} "${BINARY}" save import "${data_dir}.json" --data-dir "${data_dir}"
                  RESULT_VARIABLE import_result OUTPUT_VARIABLE import_output ERROR_VARIABLE import_output)
  if(NOT import_result EQUAL 0)
    message(FATAL_ERROR "the prepared save was not imported (${import_result}):\n${import_output}")
  endif()
  set(brightmill_now ${now} PARENT_SCOPE)
endfunction()
