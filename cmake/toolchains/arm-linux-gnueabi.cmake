# Cross build for 32-bit ARM Linux with soft floating point, the ARMv6 of
# the Raspberry Pi Zero and 1, run under qemu-user on that processor.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(wordpage_triple arm-linux-gnueabi)
set(wordpage_qemu qemu-arm)
set(wordpage_qemu_options -cpu arm1176)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
