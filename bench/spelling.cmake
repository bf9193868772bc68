# The spelling checker on the shipped lists, the palette's walk and the text
# area's contextual menu.
target_link_libraries(bench_${name} PRIVATE qvspelling qvtext qvdocwindow qvapp)
target_compile_definitions(bench_${name} PRIVATE QV_PACKAGED_LISTS="${CMAKE_BINARY_DIR}/resources/packaged")
add_dependencies(bench_${name} qvresources)
