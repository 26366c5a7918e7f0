# What the cross builds for Linux on the GNU C library share: Debian's cross
# compiler for wordpage_triple, or clang++ for it, the cross compiler's root,
# and the emulator wordpage_emulator, on the processor wordpage_emulator_cpu
# where the table names one; machine.cmake reads them from the table.
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${wordpage_processor})
# The GNU cross compiler's package also brings the root and the binutils
# that clang++ takes.
set(gnu_package ${wordpage_packages})
list(FILTER gnu_package INCLUDE REGEX "^g\\+\\+-")
wordpage_find_tool(wordpage_cross_compiler ${wordpage_triple}-g++ ${gnu_package})
set(CMAKE_C_COMPILER ${wordpage_triple}-gcc)
set(CMAKE_CXX_COMPILER ${wordpage_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${wordpage_triple})
# Every program, the tests included, is linked statically: qemu-i386 7.2
# hangs when a dynamically linked guest forks, and the programs of every
# target are then alike.  The emulator still finds the target's C library
# in the cross compiler's root, should a program be dynamic.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(emulator_options "")
if(wordpage_emulator_cpu)
	set(emulator_options -cpu ${wordpage_emulator_cpu})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${wordpage_emulator} ${emulator_options} -L /usr/${wordpage_triple})
# clang++ compiles for the target, and the GNU cross toolchain of the same
# target gives it the root, the libraries and the binutils to link and
# strip with.
if(wordpage_compiler STREQUAL "clang++")
	set(clang_package ${wordpage_packages})
	list(FILTER clang_package INCLUDE REGEX "^clang")
	wordpage_find_tool(wordpage_clang clang++ ${clang_package})
	set(CMAKE_C_COMPILER clang)
	set(CMAKE_C_COMPILER_TARGET ${wordpage_triple})
	set(CMAKE_CXX_COMPILER clang++)
	set(CMAKE_CXX_COMPILER_TARGET ${wordpage_triple})
	set(CMAKE_LINKER /usr/bin/${wordpage_triple}-ld)
	foreach(tool IN ITEMS ar ranlib strip objcopy objdump nm readelf)
		string(TOUPPER ${tool} variable)
		set(CMAKE_${variable} /usr/bin/${wordpage_triple}-${tool})
	endforeach()
endif()
