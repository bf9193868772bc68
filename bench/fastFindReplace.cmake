# The replace-all shows its progress in the shared window of the application.
target_link_libraries(bench_${name} PRIVATE qvtext qvdocwindow qvapp)
