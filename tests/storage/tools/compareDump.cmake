# Runs doc-dump on one document and compares what it prints with the dump
# kept beside the document. A document that opens cleanly says nothing on
# standard error, which carries only what the open would show.
execute_process(COMMAND "${TOOL}" "${INPUT}" OUTPUT_VARIABLE printed RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${INPUT} failed (${status}): ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "doc-dump ${INPUT} opened but said:\n${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "doc-dump ${INPUT} printed:\n${printed}\nexpected:\n${expected}")
endif()
