# Writes brightmill(6) from the help texts of the program and of each of its subcommands.
#   cmake -DBINARY=path/to/brightmill -DOUTPUT=brightmill.6 -DVERSION=x.y.z -P cmake/ManPage.cmake

function(help_of out)
  execute_process(COMMAND ${BINARY} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "brightmill ${ARGN} --help failed (${result})")
  endif()
  # CLI11 names the program by the path it was started with.
  string(REPLACE "${BINARY}" "brightmill" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as literal lines: roff takes backslashes, leading dots and quotes as requests.
function(as_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The subcommand names listed under "Subcommands:" (CLI11's layout), one level down.
function(subcommands_of out text)
  set(names "")
  string(REGEX MATCH "[Ss][Uu][Bb][Cc][Oo][Mm][Mm][Aa][Nn][Dd][Ss]:\n.*" listed "${text}")
  string(REPLACE "\n" ";" lines "${listed}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([a-z0-9][a-z0-9-]*)( |$)")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

help_of(main_help)
as_roff(main_roff "${main_help}")
string(TIMESTAMP today "%Y-%m-%d" UTC)
set(page ".TH BRIGHTMILL 6 \"${today}\" \"brightmill ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\nbrightmill \\- idle city\\-business game\n")
string(APPEND page ".SH SYNOPSIS\n.B brightmill\n[\\fIOPTIONS\\fR] [\\fILINK\\fR]\n.br\n.B brightmill\n\\fICOMMAND\\fR [\\fIOPTIONS\\fR]\n")
string(APPEND page ".SH DESCRIPTION\nWithout a command, brightmill starts the game in a window.\n.PP\n.nf\n${main_roff}.fi\n")
string(APPEND page ".SH COMMANDS\n")
subcommands_of(commands "${main_help}")
foreach(command IN LISTS commands)
  help_of(command_help ${command})
  as_roff(command_roff "${command_help}")
  string(APPEND page ".SS ${command}\n.nf\n${command_roff}.fi\n")
  subcommands_of(nested "${command_help}")
  foreach(sub IN LISTS nested)
    help_of(sub_help ${command} ${sub})
    as_roff(sub_roff "${sub_help}")
    string(APPEND page ".SS ${command} ${sub}\n.nf\n${sub_roff}.fi\n")
  endforeach()
endforeach()
string(APPEND page ".SH FILES\n.TP\n.I $XDG_DATA_HOME/brightmill/brightmill.db\nsaves and stored settings\n"
                   ".TP\n.I $XDG_CONFIG_HOME/brightmill/brightmill.toml\nthe player's configuration\n"
                   ".TP\n.I $XDG_STATE_HOME/brightmill/brightmill.log\nthe log\n"
                   ".SH ENVIRONMENT\n.TP\n.B BRIGHTMILL_ASSETS\nthe folder holding the game's assets\n")
file(WRITE ${OUTPUT} "${page}")
