# Static Linux programs on musl for the build machine's processor, built
# with its g++ and Debian's musl-dev, which is for C alone and has no C++
# library; machine.cmake reads the triple and the package from the table.
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${wordpage_processor})
# The compiler is g++, or the one that CXX names, as for any other build.
if(NOT CMAKE_CXX_COMPILER)
	if(DEFINED ENV{CXX})
		set(CMAKE_CXX_COMPILER $ENV{CXX})
	else()
		set(CMAKE_CXX_COMPILER g++)
	endif()
endif()
wordpage_find_tool(wordpage_compiler ${CMAKE_CXX_COMPILER} g++)
# The tests check that the program carries nothing of glibc.
set(WORDPAGE_C_LIBRARY musl)
set(wordpage_musl_include /usr/include/${wordpage_triple})
set(wordpage_musl_lib /usr/lib/${wordpage_triple})
wordpage_find_tool(wordpage_musl_c_library ${wordpage_musl_lib}/libc.a ${wordpage_packages} FILE
	FOR "is musl's C library")

# The program uses only header-only parts of the C++ library, so g++'s own
# C++ headers serve, in front of musl's C headers instead of glibc's; the
# compiler's search list names them.  Those of GCC 11 reach its locale
# headers from <algorithm>, and they need glibc's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion
	OUTPUT_VARIABLE compiler_version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(compiler_version VERSION_LESS 12)
	message(FATAL_ERROR "the musl build needs g++ 12 or later; ${CMAKE_CXX_COMPILER} is ${compiler_version}")
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -x c++ -E -v /dev/null
	OUTPUT_QUIET ERROR_VARIABLE search RESULT_VARIABLE searched)
if(NOT searched EQUAL 0)
	message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not run: ${search}")
endif()
string(REGEX REPLACE ".*search starts here:\n(.*)End of search list.*" "\\1" search "${search}")
string(REGEX MATCHALL "[^ \n]+/c\\+\\+/[^ \n]+" cxx_headers "${search}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
	OUTPUT_VARIABLE compiler_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
# Debian's libstdc++ needs one macro of glibc's, which the overlay
# directory gives on top of musl's own features.h.
set(headers "-nostdinc")
foreach(directory IN LISTS cxx_headers compiler_headers)
	string(APPEND headers " -isystem ${directory}")
endforeach()
string(APPEND headers " -isystem ${CMAKE_CURRENT_LIST_DIR}/${wordpage_triple}")
string(APPEND headers " -isystem ${wordpage_musl_include}")
set(CMAKE_CXX_FLAGS_INIT "${headers}")

# gcc picks the start files for a static or a static position-independent
# program itself, and finds musl's first in the -B directory.  Only musl's
# C library and gcc's helpers are linked: a call into the C++ run-time
# library, which has no musl build here, fails the link.  The programs are
# meant to be static (WORDPAGE_STATIC): the build machine has no musl
# loader to run a dynamic one with.
# The libraries end the link rule itself, so that CMake's own test links,
# which learn the compiler's ABI, link them too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${wordpage_musl_lib}/ -L${wordpage_musl_lib} -nodefaultlibs")
set(CMAKE_CXX_LINK_EXECUTABLE
	"<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -Wl,--start-group -lc -lgcc -Wl,--end-group")

# Nothing of the build machine's glibc tree is found for the target.
set(CMAKE_FIND_ROOT_PATH ${wordpage_musl_lib})
