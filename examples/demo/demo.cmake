# The demo product of examples/demo: a small program and its shared library,
# built by the project's own mingw toolchain. scripts/build-demo.sh packs
# them with the demo's manifest into build/demo/setup.exe.
add_executable(tarnix-demo WIN32 ${CMAKE_SOURCE_DIR}/examples/demo/src/demo_app.cpp)
target_link_options(tarnix-demo PRIVATE -static -s)
add_library(tarnix-greeting SHARED ${CMAKE_SOURCE_DIR}/examples/demo/src/greeting.cpp
            ${CMAKE_SOURCE_DIR}/examples/demo/src/greeting.rc)
set_target_properties(tarnix-greeting PROPERTIES PREFIX "")
target_link_options(tarnix-greeting PRIVATE -static -s)
