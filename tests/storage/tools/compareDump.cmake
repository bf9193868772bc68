# Runs doc-dump on one document and compares what it prints with the dump
# kept beside the document.
execute_process(COMMAND "${TOOL}" "${INPUT}" OUTPUT_VARIABLE printed RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${INPUT} failed (${status}): ${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "doc-dump ${INPUT} printed:\n${printed}\nexpected:\n${expected}")
endif()
