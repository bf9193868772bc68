# The document window with its toolbar and the menu bar's list submenus.
target_link_libraries(bench_${name} PRIVATE qvtext qvdocwindow qvapp)
