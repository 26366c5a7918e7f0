# Stops the configure where a tool of the toolchain is missing, naming the
# Debian package that has it; CMakeLists.txt reads the toolchain file before
# project(), so that this message is the configure's only one.
function(wordpage_need tool package)
	find_program(wordpage_tool ${tool} NO_CACHE)
	if(NOT wordpage_tool)
		message(FATAL_ERROR "${tool} is not installed: install the Debian package ${package}")
	endif()
endfunction()
