# The document window, the import and export commands and the application.
target_link_libraries(bench_${name} PRIVATE qvexport qvdocwindow qvapp)
