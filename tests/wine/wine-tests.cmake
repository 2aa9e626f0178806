# Tests that run the Win32 build under Wine. Each works in a copy of the
# pristine prefix of its own, so they may run in parallel.
set(WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
set(WINE_ENV TARNIX_WINE_ROOT=${WINE_ROOT} TARNIX_WIN32_DIR=${TARNIX_WIN32_DIR}
    TARNIX_HOST_DIR=${CMAKE_BINARY_DIR} TARNIX_SOURCE_DIR=${CMAKE_SOURCE_DIR})

add_test(NAME wine.setup COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-fixture.sh ${WINE_ROOT} setup)
add_test(NAME wine.cleanup COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-fixture.sh ${WINE_ROOT} cleanup)
set_tests_properties(wine.setup PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.cleanup PROPERTIES FIXTURES_CLEANUP wine)

function(wine_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${WINE_ENV}"
                       TIMEOUT 300)
endfunction()

wine_test(wine.core tests/wine/run_wine_tests.sh)
foreach(v win95 win98 winme nt40 win2k winxp)
  wine_test(wine.version.${v} tests/wine/windows_version.sh ${v})
endforeach()
file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
foreach(script ${E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  wine_test(e2e.${name} tests/e2e/${name}.sh)
endforeach()

add_test(NAME stub.size COMMAND bash ${CMAKE_SOURCE_DIR}/tests/stub_size.sh ${TARNIX_WIN32_DIR}/setup.exe)
wine_test(wine.background tests/wine/background.sh)
