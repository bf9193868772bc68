# The document window and the application object it runs inside.
target_link_libraries(bench_${name} PRIVATE qvdocwindow qvapp)
