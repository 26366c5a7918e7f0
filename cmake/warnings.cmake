# The warnings of the project's own code, as an interface target that each of its targets links.
add_library(wordpage_warnings INTERFACE)
if(MSVC)
	target_compile_options(wordpage_warnings INTERFACE /W4 /permissive-)
else()
	target_compile_options(wordpage_warnings INTERFACE
		-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
endif()
# Only the project's own targets link the warnings, so code built beside it,
# such as GoogleTest's, keeps its warnings as warnings.
if(WORDPAGE_WARNINGS_AS_ERRORS)
	target_compile_options(wordpage_warnings INTERFACE $<IF:$<BOOL:${MSVC}>,/WX,-Werror>)
endif()
