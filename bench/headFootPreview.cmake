# The header and footer dialog and the rooms its room links against; the
# document rooms first, so that what they call of one another is found
# further down the link line.
target_link_libraries(bench_${name} PRIVATE qvdocwindow qvapp qvprinting)
