# cmake -DPROGRAM=<executable> -P CheckNoWidgets.cmake
# Fails when the program loads Qt Widgets, directly or through another
# library: the command lines link the engines only.
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM not given")
endif()
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${PROGRAM}
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(lib IN LISTS resolved unresolved)
  if(lib MATCHES "Qt6?Widgets")
    message(FATAL_ERROR "${PROGRAM} loads ${lib}")
  endif()
endforeach()
list(LENGTH resolved count)
message(STATUS "${PROGRAM}: ${count} libraries, none of them Qt Widgets")
