# The document window, the application object it runs inside and printing.
target_link_libraries(bench_${name} PRIVATE qvprinting qvdocwindow qvapp)
