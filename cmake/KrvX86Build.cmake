# The 32-bit package's programs: this project built a second time, for 32-bit Windows, in
# BUILD/x86 (cmake/toolchain-mingw32.cmake, Crypto++ from KRV_CRYPTOPP_X86_DIR). That build makes
# only the plug-in, the browser helper and the options program; nothing of it runs here.
# KRV_X86_PLUGIN_FILE, KRV_X86_BROWSER_HELPER_FILE and KRV_X86_OPTIONS_PROGRAM_FILE name its
# programs; the target krv_x86_programs builds them.
include(ExternalProject)

if(NOT KRV_CRYPTOPP_X86_DIR)
    message(FATAL_ERROR "KRV_CRYPTOPP_X86_DIR is not set: run tools/setup.sh and pass its deps.cmake with -C")
endif()

set(KRV_X86_BUILD_DIR ${CMAKE_BINARY_DIR}/x86)
set(KRV_X86_PLUGIN_FILE ${KRV_X86_BUILD_DIR}/pdf/PlugIns/krvhitlume/krvhitlume.api)
set(KRV_X86_BROWSER_HELPER_FILE ${KRV_X86_BUILD_DIR}/browser_helper/krvhitlume_bho.dll)
set(KRV_X86_OPTIONS_PROGRAM_FILE ${KRV_X86_BUILD_DIR}/options_program/krvpdfcfg.exe)

set(krv_x86_settings
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw32.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DKRV_DELIVERABLES_ONLY=ON
    -DKRV_CRYPTOPP_DIR=${KRV_CRYPTOPP_X86_DIR})
foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER)
        list(APPEND krv_x86_settings -DCMAKE_${lang}_COMPILER_LAUNCHER=${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
endforeach()

ExternalProject_Add(krv_x86_programs
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${KRV_X86_BUILD_DIR}
    PREFIX ${CMAKE_BINARY_DIR}/x86-steps
    CMAKE_ARGS ${krv_x86_settings}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target krvhitlume_api krvhitlume_bho krvpdfcfg
    # The inner build decides what is out of date.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${KRV_X86_PLUGIN_FILE} ${KRV_X86_BROWSER_HELPER_FILE} ${KRV_X86_OPTIONS_PROGRAM_FILE}
    INSTALL_COMMAND "")
