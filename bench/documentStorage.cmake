target_link_libraries(bench_${name} PRIVATE qvstorage qvdocwindow qvapp)
