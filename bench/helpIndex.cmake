# The help window and the application rooms it calls.
target_link_libraries(bench_${name} PRIVATE qvhelp qvdocwindow qvapp)
