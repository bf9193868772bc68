# Runs doc-dump with --resave into a read-only folder: the save fails and its
# message says which file and why, each sentence on a line of its own.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/locked")
file(CHMOD "${WORK}/locked" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
execute_process(COMMAND "${TOOL}" "${INPUT}" --resave "${WORK}/locked/resaved.qvx" OUTPUT_QUIET
                RESULT_VARIABLE status ERROR_VARIABLE errors)
file(CHMOD "${WORK}/locked" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(status EQUAL 0)
  message(FATAL_ERROR "doc-dump saved into a read-only folder:\n${errors}")
endif()
set(expected "save: Error: Can't create/open XML file.\nThe file \"resaved.qvx\" could not be saved: its folder is locked.")
string(FIND "${errors}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "doc-dump said:\n${errors}\nexpected:\n${expected}")
endif()
