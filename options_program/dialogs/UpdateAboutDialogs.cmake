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
    # The update check's download and outcome, apart from its window.
    add_library(krv_update_check STATIC ${CMAKE_CURRENT_LIST_DIR}/UpdateCheck.cpp)
    target_link_libraries(krv_update_check PUBLIC krv_update_rules krv_httpreader_mfc krv_korvane_app)

    krv_add_test(update_check_tests
        ${CMAKE_CURRENT_LIST_DIR}/tests/UpdateCheckTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/HighlightingTestTests.cpp
        LIBS krv_update_check
    )
    target_include_directories(update_check_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/peers)
    krv_use_http_peers(update_check_tests)
endif()
