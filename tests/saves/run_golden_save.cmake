# Replays one golden save: cmake -DBRIGHTMILL=... -DSAVE=tests/saves/NAME.save.json
# -DWORK_DIR=... -P run_golden_save.cmake. The save (as written by "brightmill save export")
# is imported into a fresh data folder, the city runs headless with
# "simulate --now T --seconds S", and "save inspect" must print exactly NAME.inspect.json.
# NAME.replay beside the save holds the two figures, one a line:
#   now: T       Unix seconds of the launch (the offline catch-up runs up to it)
#   seconds: S   game time played after the load
# HOME and the XDG folders point into WORK_DIR and TZ is UTC, so a run never touches the
# player's own files and gives the same output every time. With -DUPDATE=ON the expected file
# is written from this run instead: any rule change shows as a diff someone accepts on purpose.
cmake_minimum_required(VERSION 3.25)

string(REGEX REPLACE "\\.save\\.json$" "" stem "${SAVE}")
get_filename_component(name "${stem}" NAME)
set(replay_file "${stem}.replay")
set(expected_file "${stem}.inspect.json")

if(NOT EXISTS "${replay_file}")
  message(FATAL_ERROR "${name}: ${replay_file} is missing (now: T and seconds: S)")
endif()
file(STRINGS "${replay_file}" now_line REGEX "^now: [0-9]+$")
file(STRINGS "${replay_file}" seconds_line REGEX "^seconds: [0-9.]+$")
if(NOT now_line OR NOT seconds_line)
  message(FATAL_ERROR "${name}: ${replay_file} needs the lines \"now: T\" and \"seconds: S\"")
endif()
string(REGEX REPLACE "^now: " "" now "${now_line}")
string(REGEX REPLACE "^seconds: " "" seconds "${seconds_line}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data" "${WORK_DIR}/home")

function(run prefix)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK_DIR}/home XDG_DATA_HOME=${WORK_DIR}/home/data
            XDG_CONFIG_HOME=${WORK_DIR}/home/config XDG_STATE_HOME=${WORK_DIR}/home/state TZ=UTC
            "${BRIGHTMILL}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${prefix}_RC "${rc}" PARENT_SCOPE)
  set(${prefix}_OUT "${out}" PARENT_SCOPE)
  set(${prefix}_ERR "${err}" PARENT_SCOPE)
endfunction()

run(import save import "${SAVE}" --data-dir "${WORK_DIR}/data")
if(NOT import_RC EQUAL 0)
  message(FATAL_ERROR "${name}: save import: exit ${import_RC}:\n${import_ERR}")
endif()
run(play simulate --data-dir "${WORK_DIR}/data" --now ${now} --seconds ${seconds} --culture en-US)
if(NOT play_RC EQUAL 0)
  message(FATAL_ERROR "${name}: simulate: exit ${play_RC}:\n${play_ERR}")
endif()
run(inspect save inspect --data-dir "${WORK_DIR}/data")
if(NOT inspect_RC EQUAL 0)
  message(FATAL_ERROR "${name}: save inspect: exit ${inspect_RC}:\n${inspect_OUT}${inspect_ERR}")
endif()

if(UPDATE)
  file(WRITE "${expected_file}" "${inspect_OUT}")
  message(STATUS "wrote ${expected_file}")
elseif(NOT EXISTS "${expected_file}")
  message(FATAL_ERROR "${name}: ${expected_file} does not exist (run with -DUPDATE=ON)")
else()
  file(READ "${expected_file}" expected)
  if(NOT inspect_OUT STREQUAL expected)
    file(WRITE "${WORK_DIR}/actual.inspect.json" "${inspect_OUT}")
    message(FATAL_ERROR "${name}: save inspect differs from ${expected_file}; this run's is in "
                        "${WORK_DIR}/actual.inspect.json (compare them, rerun with -DUPDATE=ON to accept)")
  endif()
endif()
