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
    add_test(NAME ${name} COMMAND ${name})
    if(WIN32)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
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
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "KRV_SCREENSHOT_DIR=Z:${folder}"
        LABELS screen
        RESOURCE_LOCK virtual_screen)
endfunction()
