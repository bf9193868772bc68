# Runs doc-dump on one document and compares what it prints with the dump
# kept beside the document. A document that opens cleanly says nothing on
# standard error, which carries only what the open would show. With MODEL,
# the document is read into a model that no window shows, and what only a
# window makes (its frame and row, the counts it gives the sections it
# shows) is left out of both.
if(MODEL)
  set(route --model)
endif()
execute_process(COMMAND "${TOOL}" ${route} "${INPUT}" OUTPUT_VARIABLE printed RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${route} ${INPUT} failed (${status}): ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "doc-dump ${route} ${INPUT} opened but said:\n${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(MODEL)
  foreach(dump IN ITEMS printed expected)
    string(REGEX REPLACE "(^|\n)(misc|  info): [^\n]*" "" ${dump} "${${dump}}")
  endforeach()
endif()
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "doc-dump ${route} ${INPUT} printed:\n${printed}\nexpected:\n${expected}")
endif()
