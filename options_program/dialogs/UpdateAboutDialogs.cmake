# Included by the options program's CMakeLists: the update check, about, highlighting test and main dialogs.

# The update check's rules on versions and addresses, free of Windows calls.
add_library(krv_update_rules STATIC ${CMAKE_CURRENT_LIST_DIR}/UpdateRules.cpp)
target_include_directories(krv_update_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(krv_update_rules PUBLIC krv_version_info)

krv_add_test(update_rules_tests
    ${CMAKE_CURRENT_LIST_DIR}/tests/UpdateRulesTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MainDialogRulesTests.cpp
    LIBS krv_update_rules
)

if(WIN32)
    # The update check's download and outcome, and the highlighting test's Go, apart from their
    # windows.
    add_library(krv_update_check STATIC ${CMAKE_CURRENT_LIST_DIR}/UpdateCheck.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HighlightingTest.cpp)
    target_link_libraries(krv_update_check PUBLIC krv_update_rules krv_httpreader_mfc krv_korvane_app)

    krv_add_test(update_check_tests
        ${CMAKE_CURRENT_LIST_DIR}/tests/UpdateCheckTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/HighlightingTestTests.cpp
        LIBS krv_update_check
    )
    target_include_directories(update_check_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/peers
        ${PROJECT_SOURCE_DIR}/system/tests)
    krv_use_http_peers(update_check_tests)
endif()

if(WIN32)
    # The dialogs' windows, on the framework's dialog layer; the program's resources hold their
    # templates (UpdateAboutDialogs.rc).
    add_library(krv_update_about_dialogs STATIC
        ${CMAKE_CURRENT_LIST_DIR}/UpdateDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DlgBrowser.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BrowserEventsSink.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HighlightingTestDlg.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MainDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ProgramDialogs.cpp
    )
    target_link_libraries(krv_update_about_dialogs PUBLIC krv_update_check krv_plugin_setup krv_korvane_app krv_options_automation
        krv_mfc krv_mfc_app ole32 oleaut32 uuid)

    # Each dialog shown on the virtual screen, photographed (build/screenshots/) and closed.
    krv_add_screen_test(update_about_dialog_screen_tests
        ${CMAKE_CURRENT_LIST_DIR}/tests/UpdateAboutDialogScreenTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/UpdateAboutDialogScreenTests.rc
        LIBS krv_update_about_dialogs
    )
    target_include_directories(update_about_dialog_screen_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/peers)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/UpdateAboutDialogScreenTests.rc PROPERTIES
        OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/UpdateDialog.rc;${CMAKE_CURRENT_LIST_DIR}/HighlightingTestDialog.rc;${CMAKE_CURRENT_LIST_DIR}/MainDialogs.rc;${CMAKE_CURRENT_LIST_DIR}/krvpdfcfg.ico")
    target_include_directories(update_about_dialog_screen_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR})
    krv_use_http_peers(update_about_dialog_screen_tests)
endif()
