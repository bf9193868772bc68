# Runs doc-dump ROUTE (--resave or --print-pdf) onto a file that exists,
# under a file-size limit (ulimit -f) smaller than what is written. The write
# fails as on a full disk: exit 1 with a message naming the file, the old
# file whole, and no temporary left beside it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(target "${WORK}/limited")
file(WRITE "${target}" "the old file")
execute_process(COMMAND bash -c "ulimit -f 1 && exec \"$0\" \"$@\"" "${TOOL}" "${INPUT}" ${ROUTE} "${target}"
                TIMEOUT 120 RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "doc-dump ${ROUTE} under a file-size limit ended with ${status}, not 1:\n${errors}")
endif()
string(FIND "${errors}" "\"limited\" could not be saved" at)
if(at EQUAL -1)
  message(FATAL_ERROR "doc-dump ${ROUTE} under a file-size limit said:\n${errors}")
endif()
file(READ "${target}" kept)
if(NOT kept STREQUAL "the old file")
  message(FATAL_ERROR "doc-dump ${ROUTE} under a file-size limit changed the old file")
endif()
file(GLOB left LIST_DIRECTORIES true "${WORK}/.*" "${WORK}/*")
if(NOT left STREQUAL "${target}")
  message(FATAL_ERROR "doc-dump ${ROUTE} under a file-size limit left: ${left}")
endif()
