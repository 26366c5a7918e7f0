# Cross build for big-endian s390x Linux, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(wordpage_triple s390x-linux-gnu)
set(wordpage_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
