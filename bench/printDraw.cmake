# Print drawing and the rooms its room links against.
target_link_libraries(bench_${name} PRIVATE qvdocwindow qvapp qvprinting)
