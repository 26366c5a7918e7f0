# Static x86-64 Linux programs on musl, built with the build machine's g++
# and Debian's musl-dev, which is for C alone and has no C++ library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The compiler is g++, or the one that CXX names, as for any other build.
if(NOT CMAKE_CXX_COMPILER)
	if(DEFINED ENV{CXX})
		set(CMAKE_CXX_COMPILER $ENV{CXX})
	else()
		set(CMAKE_CXX_COMPILER g++)
	endif()
endif()
set(wordpage_musl_include /usr/include/x86_64-linux-musl)
set(wordpage_musl_lib /usr/lib/x86_64-linux-musl)
if(NOT EXISTS ${wordpage_musl_lib}/libc.a)
	message(FATAL_ERROR "musl's C library is not in ${wordpage_musl_lib}: install musl-tools")
endif()

# The program uses only header-only parts of the C++ library, so g++'s own
# C++ headers serve, in front of musl's C headers instead of glibc's; the
# compiler's search list names them.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -x c++ -E -v /dev/null
	OUTPUT_QUIET ERROR_VARIABLE search RESULT_VARIABLE searched)
if(NOT searched EQUAL 0)
	message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not run: ${search}")
endif()
string(REGEX REPLACE ".*search starts here:\n(.*)End of search list.*" "\\1" search "${search}")
string(REGEX MATCHALL "[^ \n]+/c\\+\\+/[^ \n]+" cxx_headers "${search}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
	OUTPUT_VARIABLE compiler_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
set(headers "-nostdinc")
foreach(directory IN LISTS cxx_headers compiler_headers wordpage_musl_include)
	string(APPEND headers " -isystem ${directory}")
endforeach()
# Debian's libstdc++ asks the C library's version with __GLIBC_PREREQ in
# bits/os_defines.h, a macro that only glibc defines; musl is no glibc of
# any version, so every such question is answered no.
set(CMAKE_CXX_FLAGS_INIT "${headers} '-D__GLIBC_PREREQ(major,minor)=0'")

# gcc picks the start files for a static or a static position-independent
# program itself, and finds musl's first in the -B directory.  Only musl's
# C library and gcc's helpers are linked: a call into the C++ run-time
# library, which has no musl build here, fails the link.  The programs are
# meant to be static (WORDPAGE_STATIC): the build machine has no musl
# loader to run a dynamic one with.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${wordpage_musl_lib}/ -L${wordpage_musl_lib} -nodefaultlibs")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-Wl,--start-group -lc -lgcc -Wl,--end-group")

# Nothing of the build machine's glibc tree is found for the target.
set(CMAKE_FIND_ROOT_PATH ${wordpage_musl_lib})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
