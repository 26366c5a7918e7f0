# The release's version and date, each with one home: the version that CMakeLists.txt declares, and the date of NEWS's newest entry.
#
# NEWS begins with the entry of the version declared, "wordpage VERSION
# (DATE)", DATE as Debian's changelogs write it; the manual's date, the
# packages' changelogs and the Debian source package's changelog are all
# made from it.  Sets wordpage_release_date to DATE, wordpage_release_day
# to its day, YYYY-MM-DD, and wordpage_news_time to its seconds since 1970.
include(${CMAKE_CURRENT_LIST_DIR}/release_time.cmake)
set(news ${PROJECT_SOURCE_DIR}/NEWS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
file(STRINGS ${news} newest REGEX "^wordpage [^ ]+ \\(.+\\)$" LIMIT_COUNT 1)
if(NOT newest MATCHES "^wordpage ${PROJECT_VERSION} \\((.+)\\)$")
	message(FATAL_ERROR "NEWS does not begin with an entry \"wordpage ${PROJECT_VERSION} (DATE)\", "
		"for the version CMakeLists.txt declares")
endif()
set(wordpage_release_date "${CMAKE_MATCH_1}")
wordpage_date_time("${wordpage_release_date}" wordpage_news_time wordpage_release_day)
