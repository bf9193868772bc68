# The script editor and the application it runs inside.
target_link_libraries(bench_${name} PRIVATE qvscripting qvdocwindow qvapp)
