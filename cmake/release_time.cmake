# Reads the time of the newest entry of a Debian changelog, as dpkg-parsechangelog gives it, with CMake alone.

# The seconds since 1970 in UTC of the date of the first trailer line,
# " -- NAME <ADDRESS>  Day, D Mon YYYY HH:MM:SS +ZZZZ", so that the source
# archive and the packages need no tool to know their time.  The days
# since 1970 are counted from March, which puts the leap day last.
function(wordpage_changelog_time changelog out)
	file(STRINGS ${changelog} trailers REGEX "^ -- ")
	list(GET trailers 0 trailer)
	set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
	if(NOT trailer MATCHES
		"  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
		message(FATAL_ERROR "${changelog}'s newest entry has no date of the form \"Day, D Mon YYYY HH:MM:SS +ZZZZ\": ${trailer}")
	endif()
	set(day ${CMAKE_MATCH_1})
	set(sign ${CMAKE_MATCH_7})
	list(FIND months ${CMAKE_MATCH_2} month)
	foreach(part IN ITEMS 3 4 5 6 8 9)
		set(part${part} ${CMAKE_MATCH_${part}})
	endforeach()
	if(month EQUAL -1)
		message(FATAL_ERROR "${changelog}'s newest entry names no month: ${trailer}")
	endif()
	# A leading zero is no part of the number, to math() as to the reader.
	foreach(part IN ITEMS 3 4 5 6 8 9)
		string(REGEX REPLACE "^0+(.)" "\\1" part${part} "${part${part}}")
	endforeach()
	math(EXPR month "${month} + 1")
	set(year ${part3})
	if(month LESS_EQUAL 2)
		math(EXPR year "${year} - 1")
	endif()
	math(EXPR era "${year} / 400")
	math(EXPR year_of_era "${year} - ${era} * 400")
	math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
	math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
	math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
	math(EXPR time "${days} * 86400 + ${part4} * 3600 + ${part5} * 60 + ${part6} - ${sign}1 * (${part8} * 3600 + ${part9} * 60)")
	set(${out} "${time}" PARENT_SCOPE)
endfunction()
