# Cross build for 64-bit ARM Linux, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(wordpage_triple aarch64-linux-gnu)
set(wordpage_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
