# Loopback HTTP and HTTPS peers for the network tests: one peer process for the whole test run,
# started before the first test that needs it and stopped after the last.
find_program(KRV_PYTHON3 python3 REQUIRED)
find_program(KRV_OPENSSL openssl REQUIRED)
set(KRV_PEER_DIR ${CMAKE_BINARY_DIR}/peers)
set(KRV_PEERS_SCRIPT ${CMAKE_SOURCE_DIR}/tests/peers/peers.sh)

add_test(NAME http_peers_start COMMAND ${KRV_PEERS_SCRIPT} start ${KRV_PEER_DIR})
add_test(NAME http_peers_stop COMMAND ${KRV_PEERS_SCRIPT} stop ${KRV_PEER_DIR})
set_tests_properties(http_peers_start PROPERTIES FIXTURES_SETUP http_peers TIMEOUT 60)
set_tests_properties(http_peers_stop PROPERTIES FIXTURES_CLEANUP http_peers TIMEOUT 60)

# krv_use_http_peers(test...): the tests need the peers; KRV_PEER_DIR tells them the peer folder.
function(krv_use_http_peers)
    foreach(test IN LISTS ARGN)
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED http_peers)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KRV_PEER_DIR=${KRV_PEER_DIR}")
    endforeach()
endfunction()
