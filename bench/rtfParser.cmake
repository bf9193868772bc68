# The reader alone, into a target that only collects.
target_link_libraries(bench_${name} PRIVATE qvexport)
