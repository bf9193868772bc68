# The palette, the document window and the application object it runs inside.
target_link_libraries(bench_${name} PRIVATE qvtext qvdocwindow qvapp)
