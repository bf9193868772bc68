# Runs doc-dump --stats on one document and compares the table it prints
# with the one kept beside the document; with MODEL, on the document read
# into a model that no window shows.
if(MODEL)
  set(route --model)
endif()
execute_process(COMMAND "${TOOL}" ${route} "${INPUT}" --stats OUTPUT_VARIABLE printed RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${route} ${INPUT} --stats failed (${status}): ${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "doc-dump ${route} ${INPUT} --stats printed:\n${printed}\nexpected:\n${expected}")
endif()
