# Cross build for 32-bit x86 Linux, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(wordpage_triple i686-linux-gnu)
set(wordpage_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
