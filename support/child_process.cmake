# Defines child_process, the library that starts a program over chosen descriptors, for the tests and the benchmarks alike.
# It needs no GoogleTest, so that a build with the benchmarks and without
# the tests has it too; nothing builds it but what links it.
add_library(child_process STATIC EXCLUDE_FROM_ALL
	${CMAKE_CURRENT_LIST_DIR}/descriptor.cpp
	${CMAKE_CURRENT_LIST_DIR}/files.cpp
	${CMAKE_CURRENT_LIST_DIR}/terminal.cpp
	${CMAKE_CURRENT_LIST_DIR}/stream_kinds.cpp
	${CMAKE_CURRENT_LIST_DIR}/launch.cpp
	${CMAKE_CURRENT_LIST_DIR}/exchange.cpp
	${CMAKE_CURRENT_LIST_DIR}/linux_only.cpp)
target_include_directories(child_process PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(child_process PRIVATE wordpage_warnings)
