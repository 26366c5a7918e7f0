# Stops a configure that finds no C++ compiler, naming the Debian package that has one, ahead of project().
#
# project() would stop with CMake's own words, that no CMAKE_CXX_COMPILER
# could be found or that a named one is not a full path and not on the PATH,
# and name no package.  This looks for the compiler that project() would
# take: the one the cache or a toolchain names, else the one CXX names, else
# a c++, g++ or clang++ on the PATH.
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
if(CMAKE_CXX_COMPILER)
	set(wordpage_compiler_names ${CMAKE_CXX_COMPILER})
elseif(NOT "$ENV{CXX}" STREQUAL "")
	# CXX may carry options after the compiler.
	separate_arguments(wordpage_compiler_names UNIX_COMMAND "$ENV{CXX}")
	list(GET wordpage_compiler_names 0 wordpage_compiler_names)
else()
	set(wordpage_compiler_names c++ g++ clang++)
endif()
# Debian names the packages of clang++ and g++, versioned or not, after the
# compilers; any other compiler comes from its own package.
list(GET wordpage_compiler_names 0 wordpage_compiler_package)
get_filename_component(wordpage_compiler_package ${wordpage_compiler_package} NAME)
if(wordpage_compiler_package MATCHES "^clang\\+\\+(-[0-9.]+)?$")
	set(wordpage_compiler_package clang${CMAKE_MATCH_1})
elseif(NOT wordpage_compiler_package MATCHES "^g\\+\\+-[0-9.]+$")
	set(wordpage_compiler_package g++)
endif()
wordpage_find_tool(wordpage_compiler "${wordpage_compiler_names}" ${wordpage_compiler_package}
	FOR "compiles the program"
	OR "name another compiler with CXX or -DCMAKE_CXX_COMPILER")
