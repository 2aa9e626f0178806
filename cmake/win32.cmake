# Win32 build (i686-w64-mingw32): setup.exe, the Wine test programs and the
# test driver.
set(TARNIX_CACHE "${CMAKE_SOURCE_DIR}/.cache" CACHE PATH "Folder of the cross-built libraries")

add_library(bz2_mingw STATIC IMPORTED)
set_target_properties(bz2_mingw PROPERTIES
  IMPORTED_LOCATION ${TARNIX_CACHE}/bzip2-mingw/lib/libbz2.a
  INTERFACE_INCLUDE_DIRECTORIES ${TARNIX_CACHE}/bzip2-mingw/include)
find_library(ZLIB_MINGW NAMES libz.a z REQUIRED)
# zlib's inflate built for size (scripts/bootstrap.sh); it comes before
# Debian's libz.a, which supplies the rest.
add_library(zlib_inflate_mingw STATIC IMPORTED)
set_target_properties(zlib_inflate_mingw PROPERTIES
  IMPORTED_LOCATION ${TARNIX_CACHE}/zlib-inflate-mingw/lib/libzinflate.a)

# Size matters for the stub: the Package must start within its first 200000 bytes.
# No frame pointer and no padding to align functions and jumps: -Os leaves
# both on for this target, and they cost a kilobyte of the stub. Loops stay
# aligned: the checksum's loop measurably slows down without. Data keeps the
# alignment of its type only: GCC would pad every array of 32 bytes or more
# to 32, which the code here does not use (its SSE loads are unaligned ones).
set(STUB_FLAGS -Os -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fomit-frame-pointer
    -fno-align-functions -fno-align-jumps -fno-align-labels -malign-data=abi
    -Wall -Wextra -Wno-unused-parameter -Wno-cast-function-type)
set(STUB_LINK -static -s -Wl,--gc-sections
    -Wl,-T,${CMAKE_SOURCE_DIR}/cmake/stub-unwind-tables.ld)

set(TARNIX_WIN32_SOURCES
  src/common/file_ops_win32.cpp
  src/common/threads_win32.cpp
  src/common/system_library.cpp
  src/common/system_preload_win32.cpp
  src/common/file_version_win32.cpp
  src/common/process_start_win32.cpp
  src/common/win32_host.cpp
  src/common/log_font_win32.cpp
  src/common/display_dpi_win32.cpp
  src/run/windows_version_win32.cpp
  src/run/processor_features_win32.cpp
  src/engine/folders_win32.cpp
  src/engine/checks_win32.cpp
  src/engine/files_in_use_win32.cpp
  src/engine/temporary_file_win32.cpp
  src/engine/item_files_win32.cpp
  src/engine/extraction_win32.cpp
  src/engine/finish_win32.cpp
  src/engine/rollback_win32.cpp
  src/engine/unregister_win32.cpp
  src/engine/system_registry_win32.cpp
  src/engine/system_entries_win32.cpp
  src/engine/system_undo_win32.cpp
  src/engine/fonts_win32.cpp
  src/actions/system_programs_win32.cpp
  src/actions/registration_win32.cpp
  src/actions/shortcuts_win32.cpp
  src/actions/launch_win32.cpp
  src/actions/install_actions_win32.cpp
  src/run/run_steps_win32.cpp
  src/background/background_window_win32.cpp
  src/wizard/decorations_win32.cpp
  src/run/relaunch_win32.cpp
  src/run/restart_win32.cpp
  src/wizard/folder_browser_win32.cpp
  src/wizard/markup_view_win32.cpp
  src/wizard/wizard_win32.cpp
  src/wizard/wizard_host_win32.cpp
  src/wizard/panels_win32.cpp
  src/wizard/button_bar_win32.cpp
  src/wizard/page_setup_win32.cpp
  src/wizard/progress_display_win32.cpp
  src/wizard/restart_question_win32.cpp
  src/wizard/pages/page_table_win32.cpp
  src/wizard/choice_tree_view_win32.cpp
  src/wizard/pages/components_page_win32.cpp
  src/wizard/pages/tasks_page_win32.cpp
  src/wizard/pages/start_menu_page_win32.cpp
  src/wizard/pages/welcome_page_win32.cpp
  src/wizard/pages/information_page_win32.cpp
  src/wizard/pages/licence_page_win32.cpp
  src/wizard/pages/folder_page_win32.cpp
  src/wizard/pages/ready_page_win32.cpp
  src/wizard/pages/progress_page_win32.cpp
  src/wizard/pages/finish_page_win32.cpp
  src/wizard/pages/closing_page_win32.cpp
  src/run/quiet_install_win32.cpp
  src/run/upgrade_win32.cpp
  src/run/run_language_win32.cpp
  src/run/language_dialog_win32.cpp
  src/common/single_setup_win32.cpp
  src/uninstall/progress_window_win32.cpp
  src/uninstall/removal_win32.cpp
  src/uninstall/self_removal_win32.cpp
)

# The LZMA decoder, built for size like zlib's inflate (its size option
# rolls up one tree decode: half a KiB of the stub for a few per cent of speed).
add_library(lzma_decoder STATIC ${TARNIX_LZMA_DIR}/LzmaDec.c)
target_include_directories(lzma_decoder PUBLIC ${TARNIX_LZMA_DIR})
target_compile_options(lzma_decoder PRIVATE -Os -ffunction-sections -fdata-sections
  -fno-asynchronous-unwind-tables -fomit-frame-pointer -D_LZMA_SIZE_OPT)

# The core twice: as plain objects for the test programs, and optimised
# across the whole program at link time for setup.exe and uninstall.exe,
# which takes 14 KiB off the one and 3 KiB off the other. The two kinds are
# not mixed in one link (an inline function of a header would then be
# defined twice for the PE linker), and the optimisation runs as one
# partition: split into several, this compiler fails on the program.
set(STUB_LTO -flto -flto-partition=one)
foreach(core tarnix_core tarnix_stub_core)
  add_library(${core} STATIC ${TARNIX_CORE_SOURCES} ${TARNIX_WIN32_SOURCES})
  target_include_directories(${core} PUBLIC src)
  target_compile_options(${core} PRIVATE ${STUB_FLAGS})
  target_compile_definitions(${core} PUBLIC WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600)
  target_link_libraries(${core} PUBLIC lzma_decoder bz2_mingw zlib_inflate_mingw ${ZLIB_MINGW} ole32 shell32 gdi32 user32 advapi32)
endforeach()
# The stubs' core also keeps the inliner from merging functions with large
# frames (their path buffers) into their callers: 1 KiB less of the setup.
# Not for the two programs' own sources, where it measured half a KiB more
# of the uninstaller.
target_compile_options(tarnix_stub_core PRIVATE ${STUB_LTO} -fconserve-stack)
# The item digests hash every installed byte: their rounds are worth being
# compiled for speed (no larger at this size).
set_source_files_properties(src/package/sha256.cpp PROPERTIES COMPILE_OPTIONS -O2)

add_executable(setup WIN32 src/run/setup_main.cpp src/common/stub_runtime_win32.cpp src/resources/setup.rc)
target_compile_options(setup PRIVATE ${STUB_FLAGS} ${STUB_LTO})
target_link_options(setup PRIVATE ${STUB_LINK} -Os ${STUB_LTO})
target_link_libraries(setup PRIVATE tarnix_stub_core)

# The uninstaller: at most 64 KiB, built like the setup.
add_executable(uninstall WIN32 src/uninstall/uninstall_main.cpp src/common/stub_runtime_win32.cpp
  src/resources/uninstall.rc)
target_compile_options(uninstall PRIVATE ${STUB_FLAGS} ${STUB_LTO})
target_link_options(uninstall PRIVATE ${STUB_LINK} -Os ${STUB_LTO})
target_link_libraries(uninstall PRIVATE tarnix_stub_core)
set_property(TARGET setup uninstall APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/stub-unwind-tables.ld)

# Test programs: not size-bound, exceptions allowed.
add_library(gtest_mingw STATIC IMPORTED)
set_target_properties(gtest_mingw PROPERTIES
  IMPORTED_LOCATION ${TARNIX_CACHE}/gtest-mingw/lib/libgtest.a
  INTERFACE_INCLUDE_DIRECTORIES ${TARNIX_CACHE}/gtest-mingw/include)

add_library(tarnix_writer STATIC tools/package_writer/package_writer.cpp
  tools/package_writer/page_template_writer.cpp tools/package_writer/page_pictures.cpp
  tools/package_writer/default_theme.cpp tools/package_writer/english_texts.cpp
  tools/package_writer/uninstall_section.cpp tools/package_writer/system_entries_writer.cpp)
target_include_directories(tarnix_writer PUBLIC tools PRIVATE src)
target_link_libraries(tarnix_writer PUBLIC bz2_mingw ${ZLIB_MINGW})
target_compile_definitions(tarnix_writer PRIVATE TARNIX_WRITER_NO_LZMA)

file(GLOB WINE_TEST_SOURCES CONFIGURE_DEPENDS tests/wine/*_test.cpp)
add_executable(wine-tests ${WINE_TEST_SOURCES} tests/wine/wine_test_main.cpp)
target_include_directories(wine-tests PRIVATE tests/unit)
target_link_libraries(wine-tests PRIVATE tarnix_core tarnix_writer gtest_mingw)
target_link_options(wine-tests PRIVATE -static)

add_executable(version-probe tests/wine/version_probe.cpp)
target_link_libraries(version-probe PRIVATE tarnix_core)
target_link_options(version-probe PRIVATE -static)

add_executable(test-driver tests/driver/test_driver.cpp tests/driver/wizard_driver.cpp)
target_include_directories(test-driver PRIVATE tests)
target_link_options(test-driver PRIVATE -static)
target_link_libraries(test-driver PRIVATE user32 gdi32)

# The installation harness and the helper programs of the scenarios.
add_executable(install-harness tests/harness/install_harness.cpp)
target_link_libraries(install-harness PRIVATE tarnix_core psapi)

add_executable(inflate-limit tests/benchmark/inflate_limit.cpp)
target_link_libraries(inflate-limit PRIVATE tarnix_core)
target_link_options(inflate-limit PRIVATE -static)
target_link_options(install-harness PRIVATE -static)

# The background window with a stand-in wizard, for screenshots and timing.
add_executable(background-view tests/helpers/background_view.cpp src/resources/setup.rc)
target_link_libraries(background-view PRIVATE tarnix_core tarnix_writer)
target_link_options(background-view PRIVATE -static)

add_executable(relaunch-probe tests/helpers/relaunch_probe.cpp)
target_link_libraries(relaunch-probe PRIVATE tarnix_core)
target_link_options(relaunch-probe PRIVATE -static)
add_executable(record-start WIN32 tests/helpers/record_start.cpp)
target_link_options(record-start PRIVATE -static)
add_executable(file-locker tests/helpers/file_locker.cpp)
target_link_options(file-locker PRIVATE -static)
add_executable(file-swapper tests/helpers/file_swapper.cpp)
target_link_options(file-swapper PRIVATE -static)
add_library(mark-server SHARED tests/helpers/mark_server.cpp)
set_target_properties(mark-server PROPERTIES PREFIX "" OUTPUT_NAME mark-server)
target_link_options(mark-server PRIVATE -static -Wl,--kill-at)
add_library(class-server SHARED tests/helpers/class_server.cpp)
set_target_properties(class-server PROPERTIES PREFIX "" OUTPUT_NAME class-server)
target_link_options(class-server PRIVATE -static -Wl,--kill-at)

# Type libraries and libraries found beside a server, for the planting scenario.
add_executable(make-typelib tests/helpers/make_typelib.cpp)
target_link_options(make-typelib PRIVATE -static -municode)
target_link_libraries(make-typelib PRIVATE oleaut32 uuid)
add_library(beside-library SHARED tests/helpers/beside_library.cpp)
set_target_properties(beside-library PROPERTIES PREFIX "" OUTPUT_NAME beside-library)
target_link_options(beside-library PRIVATE -static -Wl,--kill-at)
add_library(planted-library SHARED tests/helpers/beside_library.cpp)
set_target_properties(planted-library PROPERTIES PREFIX "" OUTPUT_NAME planted-library)
target_compile_definitions(planted-library PRIVATE PLANTED)
target_link_options(planted-library PRIVATE -static -Wl,--kill-at)
# Stands in for a system library planted beside a program.
add_library(load-marker SHARED tests/helpers/load_marker.cpp)
set_target_properties(load-marker PROPERTIES PREFIX "" OUTPUT_NAME load-marker)
target_link_options(load-marker PRIVATE -static)
add_library(dependent-server SHARED tests/helpers/dependent_server.cpp)
set_target_properties(dependent-server PROPERTIES PREFIX "" OUTPUT_NAME dependent-server)
target_link_options(dependent-server PRIVATE -static -Wl,--kill-at)
target_link_libraries(dependent-server PRIVATE beside-library)

# Libraries with version resources for the version and language checks.
foreach(v "2;0;0x407" "1;2;0x407" "1;5;0x409")
  list(GET v 0 major)
  list(GET v 1 minor)
  list(GET v 2 lang)
  set(name versioned-${major}-${minor}-${lang})
  add_library(${name} SHARED tests/helpers/versioned_dll.cpp tests/helpers/versioned.rc)
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_compile_definitions(${name} PRIVATE VER_MAJOR=${major} VER_MINOR=${minor} VER_LANG=${lang})
  target_link_options(${name} PRIVATE -static)
endforeach()

include(${CMAKE_SOURCE_DIR}/examples/demo/demo.cmake)
