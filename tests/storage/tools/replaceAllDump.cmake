# Runs doc-dump --replace-all FIND REPLACE [--match-case] --resave on one
# document, then opens what it saved: the dump must hold EXPECTED_TEXT and
# standard error the count the replacement reported.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(resaved "${WORK}/replaced.qvx")
set(arguments "${INPUT}" --replace-all "${FIND}" "${REPLACE}")
if(MATCH_CASE)
  list(APPEND arguments --match-case)
endif()
execute_process(COMMAND "${TOOL}" ${arguments} --resave "${resaved}" OUTPUT_QUIET RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump --replace-all failed (${status}): ${errors}")
endif()
string(FIND "${errors}" "shown: ${COUNT} occurrences replaced." said)
if(said EQUAL -1)
  message(FATAL_ERROR "doc-dump --replace-all said:\n${errors}\nexpected ${COUNT} occurrences replaced.")
endif()
execute_process(COMMAND "${TOOL}" "${resaved}" OUTPUT_VARIABLE printed RESULT_VARIABLE status)
string(FIND "${printed}" "${EXPECTED_TEXT}" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the replaced document reads:\n${printed}\nexpected it to hold:\n${EXPECTED_TEXT}")
endif()
