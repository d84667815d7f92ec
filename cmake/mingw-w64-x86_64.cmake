# Cross-building for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUARRY_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARRY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARRY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARRY_MINGW_PREFIX}-windres)

# QUARRY_WINDOWS_PREFIX: where scripts/windows installed wxWidgets,
# GoogleTest and the header-only libraries built for Windows.
set(CMAKE_FIND_ROOT_PATH /usr/${QUARRY_MINGW_PREFIX} ${QUARRY_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
