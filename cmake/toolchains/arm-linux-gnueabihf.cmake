# Cross build for 32-bit ARM Linux with hard floating point (ARMv7 and
# later), run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(wordpage_triple arm-linux-gnueabihf)
set(wordpage_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
