# Reads the time of the newest entry of a Debian changelog, as dpkg-parsechangelog gives it.

include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)

# The seconds since 1970 in UTC, or nothing where dpkg-dev is not
# installed: only the packages need the time, and make package needs
# dpkg-dev anyway, while a plain configure, or the RPM build recipe on a
# system without it, needs neither.
function(wordpage_changelog_time changelog out)
	wordpage_find_tool(WORDPAGE_DPKG_PARSECHANGELOG dpkg-parsechangelog dpkg-dev
		OPTIONAL "the packages take their time from SOURCE_DATE_EPOCH alone")
	set(time "")
	if(WORDPAGE_DPKG_PARSECHANGELOG)
		execute_process(COMMAND ${WORDPAGE_DPKG_PARSECHANGELOG} -l ${changelog} -STimestamp
			OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
		if(NOT status EQUAL 0 OR NOT time MATCHES "^[0-9]+$")
			message(FATAL_ERROR "dpkg-parsechangelog cannot read the time of ${changelog}'s newest entry")
		endif()
	endif()
	set(${out} "${time}" PARENT_SCOPE)
endfunction()
