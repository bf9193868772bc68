# Runs doc-dump on a file as Import File (--import, then the saved document
# read back) or as File > Open does, and checks what the document holds, or,
# for a refused file, that it exits with 1 and says why.
if(MODE STREQUAL "import")
  execute_process(COMMAND "${TOOL}" --import "${INPUT}" --resave "${OUTPUT}"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(status EQUAL 0)
    execute_process(COMMAND "${TOOL}" "${OUTPUT}" RESULT_VARIABLE status OUTPUT_VARIABLE dump
                    ERROR_VARIABLE errors)
  endif()
else()
  execute_process(COMMAND "${TOOL}" "${INPUT}" RESULT_VARIABLE status OUTPUT_VARIABLE dump
                  ERROR_VARIABLE errors)
endif()
if(DEFINED REFUSED)
  if(status EQUAL 0)
    message(FATAL_ERROR "doc-dump took ${INPUT}, which it should refuse:\n${dump}")
  endif()
  string(FIND "${errors}" "${REFUSED}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "doc-dump refused ${INPUT} without saying \"${REFUSED}\":\n${errors}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${MODE} ${INPUT} failed (${status}): ${errors}")
endif()
foreach(line IN LISTS EXPECTED)
  string(FIND "${dump}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "doc-dump ${MODE} ${INPUT} gave no line with \"${line}\":\n${dump}")
  endif()
endforeach()
