# The compiler the program needs, the language it is built as, and the binutils that strip it.

# The program is C++20, which GCC 11 and Clang 14 are the first to build:
# an older compiler would fail at the first feature it lacks, far from the
# cause.
set(wordpage_oldest_compilers GNU=11 Clang=14)
foreach(oldest IN LISTS wordpage_oldest_compilers)
	string(REPLACE "=" ";" oldest ${oldest})
	list(GET oldest 0 id)
	list(GET oldest 1 version)
	if(CMAKE_CXX_COMPILER_ID STREQUAL id AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS version)
		set(wordpage_old_compiler TRUE)
	endif()
endforeach()
if(wordpage_old_compiler OR NOT cxx_std_20 IN_LIST CMAKE_CXX_COMPILE_FEATURES)
	message(FATAL_ERROR "wordpage needs a C++20 compiler, GCC 11 or Clang 14 or later, and "
		"${CMAKE_CXX_COMPILER} is ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}. "
		"Name another with -DCMAKE_CXX_COMPILER= or CXX, such as Debian's g++-12.")
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# CMake gives clang the LLVM strip and objcopy, and llvm-strip 14 cannot
# strip a static program of the GNU C library; the binutils tools for the
# same target can, and are preferred wherever they are installed.
foreach(tool IN ITEMS strip objcopy)
	string(TOUPPER ${tool} variable)
	if(CMAKE_${variable} MATCHES "llvm-${tool}[^/]*$")
		wordpage_find_tool(binutils_${tool} "${CMAKE_LIBRARY_ARCHITECTURE}-${tool};${tool}" binutils
			OPTIONAL "${CMAKE_${variable}} is the ${tool} program")
		if(binutils_${tool})
			set(CMAKE_${variable} ${binutils_${tool}} CACHE FILEPATH "The ${tool} program" FORCE)
		endif()
	endif()
endforeach()

# The seed is the calendar second, which a 32-bit time_t cannot hold from
# 2038 on; 32-bit glibc targets have a 64-bit one on request.  Every part of
# a program, and whatever is built beside it, must agree on the sizes.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
	add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
endif()
