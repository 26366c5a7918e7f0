# The toolchain of each machine of cmake/machines.txt, the one whose line WORDPAGE_MACHINE names, as each preset names its own.
if(NOT WORDPAGE_MACHINE)
	message(FATAL_ERROR "this toolchain builds for a machine of cmake/machines.txt: "
		"configure with -DWORDPAGE_MACHINE=NAME, or with the preset NAME")
endif()
# The projects of try_compile read this file again, and need the name too.
if(NOT WORDPAGE_MACHINE IN_LIST CMAKE_TRY_COMPILE_PLATFORM_VARIABLES)
	list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WORDPAGE_MACHINE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../machines.cmake)
wordpage_machine(${WORDPAGE_MACHINE})
if(wordpage_triple MATCHES "-mingw32$")
	include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
elseif(wordpage_triple MATCHES "-musl$")
	include(${CMAKE_CURRENT_LIST_DIR}/linux-musl.cmake)
else()
	include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
endif()
