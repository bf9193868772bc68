# The program's own opening path: the application object, its document windows and the readers.
target_link_libraries(bench_${name} PRIVATE qvstorage qvdocwindow qvapp)
