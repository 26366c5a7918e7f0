# Reads a machine's line of cmake/machines.txt, the one table of the machines the project builds for.
include_guard(GLOBAL)
# wordpage_machine(NAME) sets, in the caller's scope, wordpage_processor,
# wordpage_triple, wordpage_compiler, wordpage_emulator,
# wordpage_emulator_cpu, wordpage_packages (a list) and wordpage_archive
# from the line of the preset NAME, each empty where the table has "-", or
# stops the configure where no line names it.
function(wordpage_machine name)
	set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/machines.txt)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
	file(STRINGS ${table} lines REGEX "^${name}[ \t]")
	if(NOT lines)
		message(FATAL_ERROR "no line of ${table} names the machine \"${name}\"")
	endif()
	string(REGEX REPLACE "[ \t]+" ";" fields "${lines}")
	set(columns preset processor triple compiler emulator emulator_cpu packages archive)
	foreach(column IN LISTS columns)
		list(POP_FRONT fields value)
		if(value STREQUAL "-")
			set(value "")
		endif()
		string(REPLACE "," ";" value "${value}")
		set(wordpage_${column} "${value}" PARENT_SCOPE)
	endforeach()
endfunction()
