# Cross build for 32-bit Windows with mingw-w64 (posix threads): the 32-bit package's programs.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KRV_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/KrvMingwToolchain.cmake)
