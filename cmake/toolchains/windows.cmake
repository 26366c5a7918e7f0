# Cross build for Windows with MinGW-w64's compiler for wordpage_triple, on
# POSIX threads, run under wine; machine.cmake reads them from the table.
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
set(CMAKE_SYSTEM_NAME Windows)
wordpage_find_tool(wordpage_cross_compiler ${wordpage_triple}-g++-posix ${wordpage_packages})
set(CMAKE_SYSTEM_PROCESSOR ${wordpage_processor})
set(CMAKE_C_COMPILER ${wordpage_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${wordpage_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${wordpage_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${wordpage_triple})
# wine keeps its own prefix in the build tree, so that a build never touches
# the user's, and stays quiet about what it does not implement.
set(WORDPAGE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
	env WINEPREFIX=${WORDPAGE_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${wordpage_emulator})
# Every program is self-contained, so that wine finds no run-time library
# missing and wordpage.exe runs on any Windows as it is.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
