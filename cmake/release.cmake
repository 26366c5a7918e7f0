# The release's version and date, each with one home: the version that CMakeLists.txt declares, and the date of NEWS's newest entry.
#
# NEWS begins with the entry of the version declared, "wordpage VERSION
# (DATE)", DATE as Debian's changelogs write it; the manual's date, the
# packages' changelogs and the Debian source package's changelog are all
# made from it.  Sets wordpage_release_date to DATE and wordpage_release_day
# to its day, YYYY-MM-DD.
set(news ${PROJECT_SOURCE_DIR}/NEWS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
file(STRINGS ${news} newest REGEX "^wordpage [^ ]+ \\(.+\\)$" LIMIT_COUNT 1)
if(NOT newest MATCHES "^wordpage ${PROJECT_VERSION} \\((.+)\\)$")
	message(FATAL_ERROR "NEWS does not begin with an entry \"wordpage ${PROJECT_VERSION} (DATE)\", "
		"for the version CMakeLists.txt declares")
endif()
set(wordpage_release_date "${CMAKE_MATCH_1}")
if(NOT wordpage_release_date MATCHES "^[A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
	message(FATAL_ERROR "NEWS dates its newest entry \"${wordpage_release_date}\", "
		"not as \"Wed, 23 Dec 2026 12:00:00 +0000\"")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month EQUAL -1)
	message(FATAL_ERROR "NEWS dates its newest entry in no month: \"${wordpage_release_date}\"")
endif()
math(EXPR month "${month} + 1")
foreach(part IN ITEMS month day)
	string(LENGTH "${${part}}" length)
	if(length EQUAL 1)
		set(${part} 0${${part}})
	endif()
endforeach()
set(wordpage_release_day ${year}-${month}-${day})
