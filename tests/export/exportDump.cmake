# Runs doc-dump FILE --export-KIND OUT and compares the written file with
# the expected one, byte for byte.
execute_process(COMMAND "${TOOL}" "${INPUT}" "--export-${KIND}" "${OUTPUT}"
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump --export-${KIND} ${INPUT} failed (${status}): ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${EXPECTED}" RESULT_VARIABLE different)
if(different)
  file(READ "${OUTPUT}" written)
  message(FATAL_ERROR "doc-dump --export-${KIND} wrote:\n${written}\nexpected the bytes of ${EXPECTED}")
endif()
