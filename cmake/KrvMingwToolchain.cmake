# The part of the mingw-w64 cross build both bitnesses share; the toolchain files set
# CMAKE_SYSTEM_PROCESSOR and KRV_TRIPLE (the compiler's target) first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${KRV_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KRV_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KRV_TRIPLE}-windres)
set(CMAKE_AR ${KRV_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KRV_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${KRV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Every deliverable carries its own run-time: it must load in any process.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
