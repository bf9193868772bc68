# Runs doc-dump --spell on a text brought in as a new document and compares
# the unknown words it prints with the list kept beside the text; with
# MODEL, on the text read into a model that no window shows.
if(MODEL)
  set(route --model)
else()
  set(route --import)
endif()
execute_process(COMMAND "${TOOL}" ${route} "${INPUT}" --spell OUTPUT_VARIABLE printed RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${route} ${INPUT} --spell failed (${status}): ${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "doc-dump --spell ${INPUT} printed:\n${printed}\nexpected:\n${expected}")
endif()
