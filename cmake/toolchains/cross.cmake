# What every cross toolchain shares: the finder of its tools, and a search for the target's files in its root alone.
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)
# Programs run on the build machine; the target's libraries, headers and
# packages come from CMAKE_FIND_ROOT_PATH, which each toolchain sets, and
# never from the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
