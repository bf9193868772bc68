# The document window, the application object it runs inside, and the format.
target_link_libraries(bench_${name} PRIVATE qvexport qvdocwindow qvapp)
