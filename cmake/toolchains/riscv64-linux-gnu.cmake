# Cross build for 64-bit RISC-V Linux, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(wordpage_triple riscv64-linux-gnu)
set(wordpage_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
