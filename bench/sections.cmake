# The document window, its section room and the application object it runs inside.
target_link_libraries(bench_${name} PRIVATE qvsections qvdocwindow qvapp)
