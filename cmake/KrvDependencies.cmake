# Cross-built dependencies. tools/setup.sh writes their locations into deps.cmake, which the
# README commands pass with -C.
if(NOT KRV_DELIVERABLES_ONLY)
    find_package(GTest CONFIG REQUIRED)
    find_package(benchmark CONFIG REQUIRED)
endif()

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

# widl builds the type libraries for the build's bitness; their base interfaces come from the
# system's stdole2.tlb.
find_program(KRV_WIDL ${KRV_TRIPLE}-widl REQUIRED)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(KRV_WIDL_BITS -m64)
else()
    set(KRV_WIDL_BITS -m32)
endif()
find_path(KRV_STDOLE2_DIR stdole2.tlb PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    /usr/lib/wine/x86_64-windows NO_CMAKE_FIND_ROOT_PATH REQUIRED)
