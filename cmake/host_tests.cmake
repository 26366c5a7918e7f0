# Builds the tests in a tree of the build machine's own, and runs them against this tree's program and install.
#
# A target with no C++ run-time library, such as musl here, cannot build
# GoogleTest; a tree of the build machine's builds the tests from the same
# sources, and they run against this tree's program and install.
include(ExternalProject)
set(host_tests ${PROJECT_BINARY_DIR}/host-tests)
ExternalProject_Add(host_tests
	SOURCE_DIR ${PROJECT_SOURCE_DIR}
	BINARY_DIR ${host_tests}
	CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DBUILD_TESTING=ON
		-DWORDPAGE_WARNINGS_AS_ERRORS=${WORDPAGE_WARNINGS_AS_ERRORS}
		-DWORDPAGE_STATIC=${WORDPAGE_STATIC} -DWORDPAGE_HARDEN=${WORDPAGE_HARDEN}
		-DWORDPAGE_TESTED_BUILD=${PROJECT_BINARY_DIR}
		-DWORDPAGE_TESTED_C_LIBRARY=${WORDPAGE_C_LIBRARY}
	INSTALL_COMMAND ""
	BUILD_ALWAYS ON
	DEPENDS wordpage)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${host_tests}/tests/CTestTestfile.cmake)
