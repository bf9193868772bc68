# Runs doc-dump --model with each option that needs a window: each is
# refused with the usage and exit 2, and writes nothing into WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Each case's arguments, parted by "|".
set(cases
    "--resave|${WORK}/out.qvx" "--export-rtf|${WORK}/out.rtf" "--export-text|${WORK}/out.txt"
    "--export-pdb|${WORK}/out.pdb" "--print-pdf|${WORK}/out.pdf" "--export-html|${WORK}/html"
    "--replace-all|a|b" "--run-script|${WORK}/script.rbs" "--stats|--spell")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" arguments "${case}")
  execute_process(COMMAND "${TOOL}" --model "${INPUT}" ${arguments} OUTPUT_VARIABLE printed
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 2 OR NOT errors MATCHES "^usage: doc-dump" OR NOT printed STREQUAL "")
    message(FATAL_ERROR "doc-dump --model ${arguments} was not refused (${status}):\n${printed}\n${errors}")
  endif()
endforeach()
execute_process(COMMAND "${TOOL}" --model --import "${INPUT}" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "^usage: doc-dump")
  message(FATAL_ERROR "doc-dump --model --import was not refused (${status}):\n${errors}")
endif()
file(GLOB written "${WORK}/*")
if(written)
  message(FATAL_ERROR "a refused option wrote ${written}")
endif()
