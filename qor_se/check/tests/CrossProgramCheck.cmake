# Every script the analyser writes for the given reports must pass the
# editor's syntax check against the shipped catalogue, and so must the same
# script with the reasons of its lines as comments (--explain).
#   -DQORPARSE=... -DQORSCRIPT=... -DAPPDIR=... -DWORKDIR=... -DREPORTS="a|b|..."
string(REPLACE "|" ";" REPORTS "${REPORTS}")
set(checked 0)
set(failed 0)
file(MAKE_DIRECTORY "${WORKDIR}")
foreach(report IN LISTS REPORTS)
  get_filename_component(name "${report}" NAME)
  set(script "${WORKDIR}/${name}.script.txt")
  set(explained "${WORKDIR}/${name}.explained.txt")
  file(REMOVE "${script}" "${explained}")
  execute_process(
    COMMAND "${QORPARSE}" --app-dir "${APPDIR}" --script "${script}" --explain "${explained}" "${report}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  # A refused report writes no script; the clean verdict is no script either.
  if(NOT rc EQUAL 0 OR NOT EXISTS "${script}")
    continue()
  endif()
  file(READ "${script}" text)
  string(STRIP "${text}" stripped)
  if(stripped STREQUAL "" OR stripped STREQUAL "По логу чисто.")
    continue()
  endif()
  foreach(checkedFile IN ITEMS "${script}" "${explained}")
    execute_process(
      COMMAND "${QORSCRIPT}" check "${checkedFile}"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    math(EXPR checked "${checked} + 1")
    if(NOT rc EQUAL 0)
      math(EXPR failed "${failed} + 1")
      file(READ "${checkedFile}" shown)
      message("${checkedFile}: ${out}${err}--- script ---\n${shown}\n---")
    endif()
  endforeach()
endforeach()
message("checked ${checked} analyser scripts, ${failed} failed")
if(failed GREATER 0 OR checked EQUAL 0)
  message(FATAL_ERROR "cross-program check failed")
endif()
