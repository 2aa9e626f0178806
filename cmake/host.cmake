# Host build: the portable core with POSIX file operations, its unit tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets and
# the package writer.
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(LibLZMA REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
enable_testing()

option(TARNIX_SANITIZE "Build with ASan and UBSan" ON)
set(TARNIX_WARNINGS -Wall -Wextra -Werror=return-type -Wno-unused-parameter)
set(SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

function(tarnix_core_library name)
  add_library(${name} STATIC ${TARNIX_CORE_SOURCES} src/common/file_ops_posix.cpp src/common/threads_posix.cpp
              ${TARNIX_LZMA_DIR}/LzmaDec.c)
  target_include_directories(${name} PUBLIC src PRIVATE ${TARNIX_LZMA_DIR})
  target_link_libraries(${name} PUBLIC ZLIB::ZLIB BZip2::BZip2 Threads::Threads)
  target_compile_options(${name} PRIVATE ${TARNIX_WARNINGS})
endfunction()

tarnix_core_library(tarnix_core)
if(TARNIX_SANITIZE)
  target_compile_options(tarnix_core PUBLIC ${SANITIZE_FLAGS})
  target_link_options(tarnix_core PUBLIC ${SANITIZE_FLAGS})
endif()

# The package writer: its own code, sharing nothing with the reader but the
# layout header of the uninstaller's own section.
add_library(tarnix_writer STATIC tools/package_writer/package_writer.cpp
  tools/package_writer/page_template_writer.cpp tools/package_writer/page_pictures.cpp
  tools/package_writer/default_theme.cpp tools/package_writer/english_texts.cpp
  tools/package_writer/uninstall_section.cpp tools/package_writer/built_in_languages.cpp
  tools/package_writer/choices_writer.cpp
  tools/package_writer/texts/german_texts.cpp tools/package_writer/texts/french_texts.cpp
  tools/package_writer/texts/spanish_texts.cpp tools/package_writer/texts/italian_texts.cpp
  tools/package_writer/texts/dutch_texts.cpp tools/package_writer/texts/brazilian_portuguese_texts.cpp
  tools/package_writer/texts/polish_texts.cpp tools/package_writer/texts/russian_texts.cpp
  tools/package_writer/system_entries_writer.cpp)
target_include_directories(tarnix_writer PUBLIC tools PRIVATE src)
target_link_libraries(tarnix_writer PUBLIC ZLIB::ZLIB BZip2::BZip2 LibLZMA::LibLZMA)
target_compile_options(tarnix_writer PRIVATE ${TARNIX_WARNINGS})

# The tests run the writer and the builder under the sanitizers like the
# core; tarnix-pack itself links the plain libraries, which the build
# benchmark times. tarnix_checked_copy(LIB DEPENDENCY...) makes LIB_checked.
set(TARNIX_WRITER_FOR_TESTS tarnix_writer)
set(TARNIX_PACK_LIB_FOR_TESTS tarnix_pack_lib)
function(tarnix_checked_copy lib)
  get_target_property(sources ${lib} SOURCES)
  get_target_property(includes ${lib} INCLUDE_DIRECTORIES)
  get_target_property(public_includes ${lib} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(options ${lib} COMPILE_OPTIONS)
  add_library(${lib}_checked STATIC ${sources})
  target_include_directories(${lib}_checked PRIVATE ${includes} INTERFACE ${public_includes})
  target_link_libraries(${lib}_checked PUBLIC ${ARGN})
  target_compile_options(${lib}_checked PRIVATE ${options} PUBLIC ${SANITIZE_FLAGS})
  target_link_options(${lib}_checked PUBLIC ${SANITIZE_FLAGS})
endfunction()
if(TARNIX_SANITIZE)
  tarnix_checked_copy(tarnix_writer ZLIB::ZLIB BZip2::BZip2 LibLZMA::LibLZMA)
  set(TARNIX_WRITER_FOR_TESTS tarnix_writer_checked)
endif()


file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
add_executable(unit-tests ${UNIT_TEST_SOURCES})
target_link_libraries(unit-tests PRIVATE tarnix_core ${TARNIX_WRITER_FOR_TESTS} GTest::gtest GTest::gtest_main)
target_compile_options(unit-tests PRIVATE ${TARNIX_WARNINGS})
target_compile_definitions(unit-tests PRIVATE TARNIX_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
include(GoogleTest)
gtest_discover_tests(unit-tests DISCOVERY_TIMEOUT 60)

# Every include in src/ points down the layers (the order is written once, in
# the script); the fixture tree holds one include of each kind it refuses.
add_test(NAME layers.src
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/layer_check.py ${CMAKE_SOURCE_DIR}/src)
add_test(NAME layers.refusals
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/layer_check.py ${CMAKE_SOURCE_DIR}/tests/fixtures/layers)
set_tests_properties(layers.refusals PROPERTIES PASS_REGULAR_EXPRESSION
  "background/window.h:1: includes wizard/page.h.*common/state.h:1: includes package/format.h.*uninstall/main.cpp:2: includes package/format.h.*9 includes read, 3 against the layers")

# Fuzz targets (clang's libFuzzer), each run briefly over its seed corpus.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Optimised, so that a smoke run gets somewhere; a UB report ends the run
  # like a crash instead of scrolling past.
  set(FUZZ_FLAGS -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  tarnix_core_library(tarnix_core_fuzz)
  target_compile_options(tarnix_core_fuzz PUBLIC ${FUZZ_FLAGS})
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/fuzz_*.cpp)
  foreach(src ${FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE tarnix_core_fuzz)
    target_compile_options(${name} PRIVATE ${FUZZ_FLAGS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    add_test(NAME ${name}
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzz.sh $<TARGET_FILE:${name}> ${corpus}
              ${CMAKE_BINARY_DIR}/fuzz-work/${name})
  endforeach()
endif()

# Tests that run the Win32 build under Wine; the Win32 build tree is given by
# TARNIX_WIN32_DIR.
if(TARNIX_WIN32_DIR)
  include(${CMAKE_SOURCE_DIR}/tests/wine/wine-tests.cmake)
  # The programs that must start on Windows 95 and NT 4.0 import nothing that
  # those systems lack. One image a line.
  set(OLD_SYSTEM_IMAGES
    ${TARNIX_WIN32_DIR}/setup.exe
    ${TARNIX_WIN32_DIR}/uninstall.exe
  )
  add_test(NAME stub.imports
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/pe_imports.py
            --allow ${CMAKE_SOURCE_DIR}/tests/imports/allowed-imports.txt ${OLD_SYSTEM_IMAGES})
  # No DLL that a file planted beside the program could stand in for.
  add_test(NAME stub.planting
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/pe_imports.py
            --planting ${CMAKE_SOURCE_DIR}/tests/imports/known-dlls.txt ${OLD_SYSTEM_IMAGES})
endif()

# The package tool: `tarnix-pack build` makes a setup from a TOML manifest;
# inspect, verify and sign work on finished setups.
find_path(TOMLPP_INCLUDE toml++/toml.h REQUIRED)
find_path(CLI11_INCLUDE CLI/CLI.hpp REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
add_library(tarnix_pack_lib STATIC
  tools/tarnix_pack/code_page.cpp
  tools/tarnix_pack/diagnostics.cpp
  tools/tarnix_pack/toml_reader.cpp
  tools/tarnix_pack/file_glob.cpp
  tools/tarnix_pack/pe_version.cpp
  tools/tarnix_pack/picture.cpp
  tools/tarnix_pack/manifest.cpp
  tools/tarnix_pack/manifest_system.cpp
  tools/tarnix_pack/setup_builder.cpp
  tools/tarnix_pack/output_set.cpp
  tools/tarnix_pack/setup_reader.cpp
  tools/tarnix_pack/inspect.cpp
  tools/tarnix_pack/item_check.cpp
  tools/tarnix_pack/path_variable_check.cpp
  tools/tarnix_pack/source_file.cpp
  tools/tarnix_pack/sign.cpp
  src/package/sha256.cpp
  src/package/product_details.cpp
  src/common/path_names.cpp
  src/common/dib_layout.cpp
  src/common/text.cpp
  src/common/system_entries.cpp
  src/uninstall/removal_paths.cpp)
target_include_directories(tarnix_pack_lib PUBLIC tools ${TOMLPP_INCLUDE} PRIVATE src)
target_link_libraries(tarnix_pack_lib PUBLIC tarnix_writer PNG::PNG Threads::Threads)
target_compile_options(tarnix_pack_lib PRIVATE ${TARNIX_WARNINGS} -O2)
# The builder is a tool people wait for: optimised even in the test build.
target_compile_options(tarnix_writer PRIVATE -O2)
add_executable(tarnix-pack tools/tarnix_pack/main.cpp)
target_include_directories(tarnix-pack PRIVATE ${CLI11_INCLUDE})
target_link_libraries(tarnix-pack PRIVATE tarnix_pack_lib)
if(TARNIX_WIN32_DIR)
  target_compile_definitions(tarnix-pack PRIVATE TARNIX_DEFAULT_STUB="${TARNIX_WIN32_DIR}/setup.exe"
                             TARNIX_DEFAULT_UNINSTALLER="${TARNIX_WIN32_DIR}/uninstall.exe")
endif()

# The builder's unit tests, natively under the sanitizers.
file(GLOB PACK_TEST_SOURCES CONFIGURE_DEPENDS tests/unit/pack/*.cpp)
add_executable(tarnix-pack-tests ${PACK_TEST_SOURCES})
if(TARNIX_SANITIZE)
  tarnix_checked_copy(tarnix_pack_lib tarnix_writer_checked PNG::PNG Threads::Threads)
  set(TARNIX_PACK_LIB_FOR_TESTS tarnix_pack_lib_checked)
endif()
target_link_libraries(tarnix-pack-tests PRIVATE ${TARNIX_PACK_LIB_FOR_TESTS} GTest::gtest GTest::gtest_main)
target_compile_options(tarnix-pack-tests PRIVATE ${TARNIX_WARNINGS} ${SANITIZE_FLAGS})
target_link_options(tarnix-pack-tests PRIVATE ${SANITIZE_FLAGS})
target_compile_definitions(tarnix-pack-tests PRIVATE TARNIX_PACK_EXE="$<TARGET_FILE:tarnix-pack>"
                           TARNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(tarnix-pack-tests tarnix-pack)
gtest_discover_tests(tarnix-pack-tests TEST_PREFIX pack. DISCOVERY_TIMEOUT 60)

# The version resource reader and the setup reader of inspect and verify read
# files from anywhere: fuzzed.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_pe_version tests/fuzz/pe_version_fuzz.cpp tools/tarnix_pack/pe_version.cpp)
  target_include_directories(fuzz_pe_version PRIVATE tools)
  target_compile_options(fuzz_pe_version PRIVATE ${FUZZ_FLAGS})
  target_link_options(fuzz_pe_version PRIVATE -fsanitize=fuzzer,address,undefined)
  add_executable(fuzz_setup_reader tests/fuzz/setup_reader_fuzz.cpp tools/tarnix_pack/setup_reader.cpp
    tools/tarnix_pack/item_check.cpp tools/tarnix_pack/inspect.cpp tools/tarnix_pack/code_page.cpp
    src/package/sha256.cpp src/package/product_details.cpp)
  target_include_directories(fuzz_setup_reader PRIVATE tools src)
  target_link_libraries(fuzz_setup_reader PRIVATE ZLIB::ZLIB BZip2::BZip2 LibLZMA::LibLZMA Threads::Threads)
  target_compile_options(fuzz_setup_reader PRIVATE ${FUZZ_FLAGS})
  target_link_options(fuzz_setup_reader PRIVATE -fsanitize=fuzzer,address,undefined)
  add_test(NAME fuzz_setup_reader
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzz.sh $<TARGET_FILE:fuzz_setup_reader>
            ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/fuzz_setup_reader ${CMAKE_BINARY_DIR}/fuzz-work/fuzz_setup_reader)
  add_test(NAME fuzz_pe_version
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzz.sh $<TARGET_FILE:fuzz_pe_version>
            ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/fuzz_pe_version ${CMAKE_BINARY_DIR}/fuzz-work/fuzz_pe_version)
endif()
# The decoding workers' queue and pool under ThreadSanitizer: the pool, the
# decoders and the POSIX threads, without the rest of the core.
add_executable(decode-pool-tsan tests/unit/decode_pool_test.cpp src/package/decode_pool.cpp
  src/package/buffer_decoder.cpp src/package/lzma_decoder.cpp src/common/threads_posix.cpp
  src/package/checksum.cpp src/package/sha256.cpp
  ${TARNIX_LZMA_DIR}/LzmaDec.c tools/package_writer/package_writer.cpp)
target_include_directories(decode-pool-tsan PRIVATE src tools ${TARNIX_LZMA_DIR})
target_compile_options(decode-pool-tsan PRIVATE ${TARNIX_WARNINGS} -fsanitize=thread -O1 -g)
target_link_options(decode-pool-tsan PRIVATE -fsanitize=thread)
target_link_libraries(decode-pool-tsan PRIVATE ZLIB::ZLIB BZip2::BZip2 LibLZMA::LibLZMA Threads::Threads
  GTest::gtest GTest::gtest_main)
add_test(NAME decode_pool.tsan COMMAND decode-pool-tsan)
set_tests_properties(decode_pool.tsan PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
