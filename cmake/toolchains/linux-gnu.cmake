# What the cross builds for Linux share: Debian's cross compiler for
# wordpage_triple, its root, and the qemu-user emulator wordpage_qemu, run
# with the options in wordpage_qemu_options, if any (such as the processor
# to emulate).
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
set(CMAKE_SYSTEM_NAME Linux)
# The GNU cross compiler's package also brings the root and the binutils
# that the clang toolchain takes.
wordpage_find_tool(wordpage_cross_compiler ${wordpage_triple}-g++ g++-${wordpage_triple})
set(CMAKE_C_COMPILER ${wordpage_triple}-gcc)
set(CMAKE_CXX_COMPILER ${wordpage_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${wordpage_triple})
# Every program, the tests included, is linked statically: qemu-i386 7.2
# hangs when a dynamically linked guest forks, and the programs of every
# target are then alike.  The emulator still finds the target's C library
# in the cross compiler's root, should a program be dynamic.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wordpage_qemu} ${wordpage_qemu_options} -L /usr/${wordpage_triple})
