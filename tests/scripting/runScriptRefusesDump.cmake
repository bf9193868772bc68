# Runs doc-dump INPUT --run-script with a pipe and with a device as the
# script: each is refused as the program's own script readers refuse it,
# with exit 1, instead of waiting on the pipe or reading the device without end.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(pipe "${WORK}/script.qvsc")
execute_process(COMMAND mkfifo "${pipe}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo ${pipe} failed: ${made}")
endif()
foreach(case IN ITEMS "${pipe}|“script.qvsc” is a pipe, not a file." "/dev/zero|“zero” is a device, not a file.")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 script)
  list(GET parts 1 refusal)
  # A run that waits on the pipe or reads the device is stopped here.
  execute_process(COMMAND "${TOOL}" "${INPUT}" --run-script "${script}" OUTPUT_VARIABLE printed
                  ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 1 OR NOT errors MATCHES "^script: ${refusal}\n")
    message(FATAL_ERROR "doc-dump --run-script ${script} was not refused (${status}):\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
