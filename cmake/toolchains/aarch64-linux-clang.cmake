# Cross build for 64-bit ARM Linux with clang, run under qemu-user: clang
# compiles for the target, and the GNU cross toolchain of the same target
# gives it the root, the libraries and the binutils to link and strip with.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(wordpage_triple aarch64-linux-gnu)
set(wordpage_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
wordpage_find_tool(wordpage_clang clang++ clang)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${wordpage_triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${wordpage_triple})
set(CMAKE_LINKER /usr/bin/${wordpage_triple}-ld)
foreach(tool IN ITEMS ar ranlib strip objcopy objdump nm readelf)
	string(TOUPPER ${tool} variable)
	set(CMAKE_${variable} /usr/bin/${wordpage_triple}-${tool})
endforeach()
