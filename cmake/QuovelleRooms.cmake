# Each folder under src/ is one room and builds as one static library that the
# program, the tests and the benchmarks link. Sources are gathered by glob so a
# new class needs no edit here; CONFIGURE_DEPENDS re-globs on every build.

set(QV_WARNINGS -Wall -Wextra)

function(qv_add_room name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(qv${name} STATIC ${sources})
  target_include_directories(qv${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(qv${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(qv${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One test program per room, from every tests/<room>/*.cpp, with a main that
# makes the QApplication headless and a temporary home.
function(qv_add_room_tests room)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    return()
  endif()
  add_executable(${room}_tests ${sources})
  target_compile_options(${room}_tests PRIVATE ${QV_WARNINGS}
                         -include "${PROJECT_SOURCE_DIR}/tests/support/qtPrinters.h")
  target_link_libraries(${room}_tests PRIVATE qvtestsupport ${ARG_DEPENDS})
  # A case waits for what it needs however long a loaded machine takes; the
  # time limit only ends one that hangs, such as a peer program that never
  # returns.
  gtest_discover_tests(${room}_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1500)
endfunction()

# A reader of outside files has a libFuzzer target: tests/fuzz/<name>.cpp defines
# LLVMFuzzerTestOneInput. Every build replays the committed corpus
# tests/fuzz/corpus/<name>/ as a regression test; with QV_BUILD_FUZZ under clang
# the real fuzzer is built too.
function(qv_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(source "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  add_executable(${name}_replay ${source} "${CMAKE_CURRENT_SOURCE_DIR}/replayMain.cpp")
  target_compile_options(${name}_replay PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPENDS})
  add_test(NAME fuzz_replay.${name}
           COMMAND ${name}_replay "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  set_tests_properties(fuzz_replay.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(QV_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_fuzz ${source})
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_fuzz PRIVATE ${ARG_DEPENDS})
  endif()
endfunction()
