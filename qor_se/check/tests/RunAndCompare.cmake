# Runs COMMAND ("|"-separated words, optional INPUT file as standard input)
# and compares its exit code with RC and its standard output with OUTPUT;
# with QUIET set, standard error must stay empty too.
string(REPLACE "|" ";" COMMAND "${COMMAND}")
if(DEFINED INPUT)
  execute_process(COMMAND ${COMMAND} INPUT_FILE "${INPUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT rc STREQUAL RC OR NOT out STREQUAL OUTPUT OR (QUIET AND NOT err STREQUAL ""))
  message(FATAL_ERROR "exit ${rc} (want ${RC})\noutput: [${out}]\nwant:   [${OUTPUT}]\nstderr: ${err}")
endif()
