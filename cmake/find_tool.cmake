# Finds a tool the build needs, or stops the configure naming the Debian package that has it.
#
# wordpage_find_tool(VARIABLE TOOL PACKAGE [FILE] [FOR what] [OR instead]
#                    [OPTIONAL without | TESTS untested])
# sets VARIABLE to TOOL's full path: a program found on the PATH, the first
# found of TOOL's names if it is a list, or with FILE a file that must exist.  A missing tool stops the configure with one
# message, "TOOL, which FOR, is not installed: install the Debian package
# PACKAGE, or OR", so that it is the configure's only error, and no later one
# that misleads.  With OPTIONAL the configure goes on: VARIABLE is empty, and
# a status line names the package and says what goes without it.  TESTS
# is OPTIONAL for a tool without which tests are skipped or not built, by
# the rule of every skip (cmake/skip.cmake): the configure says "skipped: "
# and which, and fails under CI=true, where every test must run.
# A VARIABLE given on the command line is taken as it is.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/skip.cmake)
# The toolchain files, the project and CPack read this file each under its
# own policies; a function keeps those of its definition.
cmake_policy(PUSH)
cmake_policy(VERSION 3.22)
function(wordpage_find_tool variable tool package)
	cmake_parse_arguments(PARSE_ARGV 3 arg "FILE" "FOR;OR;OPTIONAL;TESTS" "")
	if(arg_UNPARSED_ARGUMENTS)
		message(FATAL_ERROR "wordpage_find_tool: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
	endif()
	if(arg_FILE)
		if(NOT DEFINED ${variable} AND EXISTS "${tool}")
			set(${variable} "${tool}")
		endif()
	else()
		find_program(${variable} NAMES ${tool} NO_CACHE)
	endif()
	if(${variable})
		set(${variable} "${${variable}}" PARENT_SCOPE)
		return()
	endif()
	set(${variable} "" PARENT_SCOPE)
	if(DEFINED arg_OPTIONAL)
		list(JOIN tool " or " tool)
		message(STATUS "${tool} is not installed (Debian package ${package}): ${arg_OPTIONAL}")
		return()
	endif()
	if(DEFINED arg_TESTS)
		list(JOIN tool " or " tool)
		wordpage_skip("${arg_TESTS}: ${tool} is not installed: install the Debian package ${package}")
		return()
	endif()
	list(JOIN tool " or " missing)
	if(DEFINED arg_FOR)
		string(APPEND missing ", which ${arg_FOR},")
	endif()
	string(APPEND missing " is not installed: install the Debian package ${package}")
	if(DEFINED arg_OR)
		string(APPEND missing ", or ${arg_OR}")
	endif()
	message(FATAL_ERROR "${missing}")
endfunction()
cmake_policy(POP)
