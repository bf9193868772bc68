# Runs doc-dump --stats on one document and compares the table it prints
# with the one kept beside the document.
execute_process(COMMAND "${TOOL}" "${INPUT}" --stats OUTPUT_VARIABLE printed RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump --stats ${INPUT} failed (${status}): ${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "doc-dump --stats ${INPUT} printed:\n${printed}\nexpected:\n${expected}")
endif()
