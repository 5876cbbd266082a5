# Tests of the build. Under wine (tools/wine.sh) a GoogleTest program passes only when it ended
# with exit code 0 and its XML summary (build/test-results/NAME.xml) shows tests run and no
# failure; a program that dies half-way, whatever its exit code, or runs no test, fails. Every
# test program ends at its first unhandled exception with a line on standard error that says where
# (tests/harness/CrashGuard.cpp).

# Time-outs in seconds: a test program of the default kind ends within 15 s on a busy machine
# (all tests at once on eight cores); the slower ones have about four times their time there.
set(KRV_TEST_TIMEOUT_DEFAULT 60)
set(KRV_TEST_TIMEOUTS
    core_tests 90
    system_tests 240
    system_window_tests 150
    httpreader_mfc_tests 90
    mfc_dialog_tests 120
    setup_tests 90
    msi_setup_tests 120
    engine_files_tests 120
    plugin_install_tests 120
    msi_installer_tests 180
    plugin_fetch_tests 90
    plugin_viewer_tests 300
    bho_server_tests 180
    install_dialog_tests 90
    update_about_dialog_screen_tests 120
    options_program_run_tests 90
    setup_switch_run_tests 90
    options_dialogs_screen_tests 90
    harness_verdict_tests 120
)

# krv_test_timeout(name out): the time-out of the test name.
function(krv_test_timeout name out)
    set(timeout ${KRV_TEST_TIMEOUT_DEFAULT})
    list(FIND KRV_TEST_TIMEOUTS ${name} index)
    if(index GREATER -1)
        math(EXPR index "${index} + 1")
        list(GET KRV_TEST_TIMEOUTS ${index} timeout)
    endif()
    set(${out} ${timeout} PARENT_SCOPE)
endfunction()

if(WIN32 AND NOT KRV_DELIVERABLES_ONLY)
    add_library(krv_crash_guard OBJECT ${CMAKE_CURRENT_LIST_DIR}/../tests/harness/CrashGuard.cpp)
    target_link_libraries(krv_crash_guard PRIVATE GTest::gtest)
endif()

# krv_add_gtest_run(name program [args...]): one ctest entry that runs the GoogleTest program
# (a target) with the arguments.
function(krv_add_gtest_run name program)
    if(WIN32)
        add_test(NAME ${name}
            COMMAND ${KRV_WINE_SCRIPT} ${KRV_WINEPREFIX} gtest ${CMAKE_BINARY_DIR}/test-results/${name}.xml
                    $<TARGET_FILE:${program}> ${ARGN})
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    else()
        add_test(NAME ${name} COMMAND ${program} ${ARGN})
    endif()
    krv_test_timeout(${name} timeout)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# krv_add_test(name source... [LIBS lib...]): one GoogleTest executable, one ctest entry.
# A deliverables-only build declares it but never builds it.
function(krv_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    if(KRV_DELIVERABLES_ONLY)
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_UNPARSED_ARGUMENTS})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    else()
        add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    endif()
    if(WIN32 AND NOT KRV_DELIVERABLES_ONLY)
        target_link_libraries(${name} PRIVATE krv_crash_guard)
    endif()
    krv_add_gtest_run(${name} ${name})
endfunction()

# krv_add_program_test(name PASS_REGULAR_EXPRESSION expression COMMAND program [args...]): a
# Windows program of the build (a target) run as a test: it passes when its output matches the
# expression and it ended with exit code 0.
function(krv_add_program_test name)
    cmake_parse_arguments(ARG "" "PASS_REGULAR_EXPRESSION" "COMMAND" ${ARGN})
    list(POP_FRONT ARG_COMMAND program)
    add_test(NAME ${name}
        COMMAND ${KRV_WINE_SCRIPT} ${KRV_WINEPREFIX} check $<TARGET_FILE:${program}> ${ARG_COMMAND})
    krv_test_timeout(${name} timeout)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${timeout}
        PASS_REGULAR_EXPRESSION "${ARG_PASS_REGULAR_EXPRESSION}"
        FAIL_REGULAR_EXPRESSION "krv-harness: FAILED")
endfunction()

# krv_add_screen_test(name source... [LIBS lib...]): a test that opens real windows. Its programs
# draw on the wineserver's virtual screen (tools/wine.sh starts it) and save pictures with
# SaveWindowPicture (tests/screen/WindowCapture.h) into build/screenshots/. Screen tests take
# turns: windows of two tests on the one screen would cover each other in the pictures.
function(krv_add_screen_test name)
    krv_add_test(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE krv_screen_capture)
    set(folder ${CMAKE_BINARY_DIR}/screenshots)
    file(MAKE_DIRECTORY ${folder})
    # Added at the end of the caller's folder, so that the caller's own set_tests_properties
    # cannot replace them (EVAL: the values are taken now, not when the call runs).
    cmake_language(EVAL CODE "
        cmake_language(DEFER CALL set_property TEST [[${name}]] APPEND PROPERTY ENVIRONMENT [[KRV_SCREENSHOT_DIR=Z:${folder}]])
        cmake_language(DEFER CALL set_property TEST [[${name}]] APPEND PROPERTY LABELS screen)
        cmake_language(DEFER CALL set_property TEST [[${name}]] APPEND PROPERTY RESOURCE_LOCK virtual_screen)")
endfunction()
