# The script host and its API on the document window, and the application object it runs inside.
target_link_libraries(bench_${name} PRIVATE qvscripting qvtext qvsections qvdocwindow qvapp)
