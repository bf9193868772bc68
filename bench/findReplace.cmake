# The document window with its text tools, and the application object it runs inside.
target_link_libraries(bench_${name} PRIVATE qvtext qvsections qvdocwindow qvapp)
