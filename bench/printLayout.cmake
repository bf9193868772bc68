# The print layout and the rooms its room links against; the document rooms
# first, so that what they call of one another is found further down.
target_link_libraries(bench_${name} PRIVATE qvdocwindow qvapp qvprinting)
