# Runs doc-dump with --resave on a file the program refuses: it must fail,
# say why on standard error with the message kept beside the file, print no
# model and write no file.
set(resaved "${WORK}/resaved.qvx")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" "${INPUT}" --resave "${resaved}" OUTPUT_VARIABLE printed
                RESULT_VARIABLE status ERROR_VARIABLE errors)
file(READ "${EXPECTED}" expected)
string(STRIP "${expected}" expected)
if(status EQUAL 0)
  message(FATAL_ERROR "doc-dump ${INPUT} opened a file it should refuse:\n${printed}")
endif()
# The message may name the file before it says why.
string(FIND "${errors}" "load: " said)
string(FIND "${errors}" "${expected}" at)
if(said EQUAL -1 OR at EQUAL -1)
  message(FATAL_ERROR "doc-dump ${INPUT} said:\n${errors}\nexpected the message:\n${expected}")
endif()
if(NOT printed STREQUAL "")
  message(FATAL_ERROR "doc-dump ${INPUT} printed a model of a refused file:\n${printed}")
endif()
if(EXISTS "${resaved}")
  message(FATAL_ERROR "doc-dump ${INPUT} wrote ${resaved} for a refused file")
endif()
