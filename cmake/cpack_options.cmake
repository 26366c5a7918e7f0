# Read by CPack before it makes each package: the time, the zone and the tools it needs.

# The source archive is make dist's, the same byte for byte from any tree,
# which CPack's source packages, of whatever lies in the source folder,
# build trees included, are not: CPack's source target makes none.
if(DEFINED CPACK_INSTALLED_DIRECTORIES)
	message(FATAL_ERROR "CPack's source packages are not made: the source archive is make dist's, "
		"build/dist/${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}.tar.gz, made from the files git tracks")
endif()

# Every time stamp is the release's.  The zip archive holds local times, so
# the zone is UTC, whichever the builder lives in.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
	set(ENV{SOURCE_DATE_EPOCH} ${CPACK_WORDPAGE_RELEASE_TIME})
endif()
set(ENV{TZ} UTC0)

# Without dpkg-shlibdeps CPack makes a Debian package that depends on
# nothing, and reports success; without file, or rpmbuild, it stops without
# saying what to install.
if(CPACK_GENERATOR STREQUAL "DEB")
	set(tools dpkg-shlibdeps=dpkg-dev file=file)
elseif(CPACK_GENERATOR STREQUAL "RPM")
	set(tools rpmbuild=rpm file=file)
endif()
# CPack reads this file under old policies, which would take a file that
# cannot be run for the program.
cmake_policy(PUSH)
cmake_policy(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
foreach(tool_package IN LISTS tools)
	string(REPLACE "=" ";" tool_package ${tool_package})
	list(GET tool_package 0 tool)
	list(GET tool_package 1 package)
	wordpage_find_tool(found_${tool} ${tool} ${package} FOR "the ${CPACK_GENERATOR} package needs")
endforeach()
cmake_policy(POP)
