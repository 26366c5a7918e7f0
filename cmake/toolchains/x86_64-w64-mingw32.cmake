# Cross build for 64-bit Windows with MinGW-w64, run under wine.
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
set(CMAKE_SYSTEM_NAME Windows)
wordpage_find_tool(wordpage_cross_compiler x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# wine keeps its own prefix in the build tree, so that a build never touches
# the user's, and stays quiet about what it does not implement.
set(WORDPAGE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
	env WINEPREFIX=${WORDPAGE_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wine)
# Every program is self-contained, so that wine finds no run-time library
# missing and wordpage.exe runs on any Windows as it is.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
