# A configure that finds no C++ compiler names the Debian package of one, and nothing misleading: run with cmake -DCASE=... -DSOURCE=... -DSCRATCH=... -P.
#
# The configure runs with a PATH of one empty folder, so that no compiler
# is found, and with CXX unset unless the case sets it.
#   no-compiler: none named              -> g++
#   named-clang: the clang preset's      -> clang
#   versioned-clang: CXX=clang++-14      -> clang-14
#   versioned-gcc: CXX names g++-11 with options -> g++-11
set(settings "")
set(environment --unset=CXX)
if(CASE STREQUAL "no-compiler")
	set(package g++)
elseif(CASE STREQUAL "named-clang")
	set(settings -DCMAKE_CXX_COMPILER=clang++)
	set(package clang)
elseif(CASE STREQUAL "versioned-clang")
	set(environment CXX=clang++-14)
	set(package clang-14)
elseif(CASE STREQUAL "versioned-gcc")
	set(environment "CXX=g++-11 -m64")
	set(package g++-11)
else()
	message(FATAL_ERROR "no such case: ${CASE}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/empty)
execute_process(
	COMMAND ${CMAKE_COMMAND} -E env ${environment} PATH=${SCRATCH}/empty
		${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH}/build -G "Unix Makefiles" ${settings}
	RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${SCRATCH})
# CMake wraps the message's lines.
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
string(REGEX MATCHALL "CMake Error" errors "${output}")
list(LENGTH errors errors)
string(FIND "${flat}" "install the Debian package ${package}," named)
if(status EQUAL 0)
	message(FATAL_ERROR "the configure went on without a compiler:\n${output}")
elseif(named EQUAL -1)
	message(FATAL_ERROR "the configure does not name the Debian package ${package}:\n${output}")
elseif(NOT errors EQUAL 1 OR output MATCHES "CMAKE_CXX_COMPILER could be found|not a full path")
	message(FATAL_ERROR "the configure says more than that ${package} is missing:\n${output}")
endif()
