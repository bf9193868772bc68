# The statistics window, the document window and the application object it
# runs inside; the document rooms first, so that what they call of one
# another is found further down the link line.
target_link_libraries(bench_${name} PRIVATE qvdocwindow qvapp qvstats)
