# The document window with the text area's key handling and the glossary.
target_link_libraries(bench_${name} PRIVATE qvtext qvdocwindow qvapp)
