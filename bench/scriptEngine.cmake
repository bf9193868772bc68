# Our engine side by side with Debian's Lua 5.4, embedded; Python 3 runs as a subprocess.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA54 REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(bench_${name} PRIVATE qvscriptengine PkgConfig::LUA54)
