# Cross build for 64-bit little-endian POWER Linux, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(wordpage_triple powerpc64le-linux-gnu)
set(wordpage_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
