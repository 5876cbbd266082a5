# Cross-built dependencies. tools/setup.sh writes their locations into deps.cmake, which the
# README commands pass with -C.
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)

if(NOT KRV_CRYPTOPP_DIR)
    message(FATAL_ERROR "KRV_CRYPTOPP_DIR is not set: run tools/setup.sh and pass its deps.cmake with -C")
endif()
add_library(cryptopp::cryptopp STATIC IMPORTED GLOBAL)
set_target_properties(cryptopp::cryptopp PROPERTIES
    IMPORTED_LOCATION ${KRV_CRYPTOPP_DIR}/lib/libcryptopp.a
    INTERFACE_INCLUDE_DIRECTORIES ${KRV_CRYPTOPP_DIR}/include)

# Debian's mingw zlib, linked statically.
find_library(KRV_ZLIB_LIBRARY NAMES libz.a REQUIRED)
find_path(KRV_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
add_library(zlib::zlib STATIC IMPORTED GLOBAL)
set_target_properties(zlib::zlib PROPERTIES
    IMPORTED_LOCATION ${KRV_ZLIB_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${KRV_ZLIB_INCLUDE_DIR})
