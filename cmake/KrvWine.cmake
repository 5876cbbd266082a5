# Windows programs of the build run under wine, in a prefix that the build owns.
find_program(KRV_WINE wine REQUIRED)
set(KRV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of this build")
set(KRV_WINE_SCRIPT ${CMAKE_SOURCE_DIR}/tools/wine.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KRV_WINE_SCRIPT} ${KRV_WINEPREFIX} run)

# One wineserver for the whole test run: started before the first test, stopped after the last.
add_test(NAME wine_server_start COMMAND ${KRV_WINE_SCRIPT} ${KRV_WINEPREFIX} start)
add_test(NAME wine_server_stop COMMAND ${KRV_WINE_SCRIPT} ${KRV_WINEPREFIX} stop)
# A new prefix takes about 15 s to make.
set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
