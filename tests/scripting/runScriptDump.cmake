# Runs doc-dump INPUT --run-script SCRIPT --resave, then opens what it saved.
# Standard output, standard error and the exit status must be those in the
# folder EXPECTED (stdout.txt, stderr.txt, status; a missing file stands for
# nothing printed and status 0), and the saved document's section lines those
# of its sections.txt.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(resaved "${WORK}/after.qvx")
execute_process(COMMAND "${TOOL}" "${INPUT}" --run-script "${SCRIPT}" --resave "${resaved}"
                OUTPUT_VARIABLE printed ERROR_VARIABLE errors RESULT_VARIABLE status)

function(expect_file name actual fallback)
  set(expected "${fallback}")
  if(EXISTS "${EXPECTED}/${name}")
    file(READ "${EXPECTED}/${name}" expected)
  endif()
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${name} of the run reads:\n[${actual}]\nexpected:\n[${expected}]")
  endif()
endfunction()

expect_file(stdout.txt "${printed}" "")
expect_file(stderr.txt "${errors}" "")
expect_file(status "${status}" "0")

execute_process(COMMAND "${TOOL}" "${resaved}" OUTPUT_VARIABLE dump RESULT_VARIABLE reopened)
if(NOT reopened EQUAL 0)
  message(FATAL_ERROR "the document saved after the run does not open:\n${dump}")
endif()
string(REPLACE "\n" ";" lines "${dump}")
set(sections "")
foreach(line IN LISTS lines)
  if(line MATCHES "^section ")
    string(APPEND sections "${line}\n")
  endif()
endforeach()
expect_file(sections.txt "${sections}" "")
