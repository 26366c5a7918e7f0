# Reads a release's date, as NEWS and Debian's changelogs write it, into its time and its day, with CMake alone.

# The seconds since 1970 in UTC, into seconds_out, and the calendar day as
# written, YYYY-MM-DD, into day_out, of a date "Day, D Mon YYYY HH:MM:SS
# +ZZZZ", so that the manual, the source archive and the packages need no
# tool to know them.  The days since 1970 are counted from March, which
# puts the leap day last.
function(wordpage_date_time date seconds_out day_out)
	set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
	if(NOT date MATCHES
		"^[A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
		message(FATAL_ERROR "\"${date}\" is no date of the form \"Day, D Mon YYYY HH:MM:SS +ZZZZ\"")
	endif()
	set(day ${CMAKE_MATCH_1})
	set(sign ${CMAKE_MATCH_7})
	list(FIND months ${CMAKE_MATCH_2} month)
	foreach(part IN ITEMS 3 4 5 6 8 9)
		set(part${part} ${CMAKE_MATCH_${part}})
	endforeach()
	if(month EQUAL -1)
		message(FATAL_ERROR "\"${date}\" names no month")
	endif()
	# A leading zero is no part of the number, to math() as to the reader.
	foreach(part IN ITEMS 3 4 5 6 8 9)
		string(REGEX REPLACE "^0+(.)" "\\1" part${part} "${part${part}}")
	endforeach()
	string(REGEX REPLACE "^0+(.)" "\\1" day "${day}")
	math(EXPR month "${month} + 1")
	set(written_day ${day})
	set(written_month ${month})
	foreach(part IN ITEMS written_month written_day)
		string(LENGTH "${${part}}" length)
		if(length EQUAL 1)
			set(${part} 0${${part}})
		endif()
	endforeach()
	set(${day_out} "${part3}-${written_month}-${written_day}" PARENT_SCOPE)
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
	set(${seconds_out} "${time}" PARENT_SCOPE)
endfunction()

# The seconds since 1970 of the newest entry of a Debian changelog, the date
# of its first trailer line, " -- NAME <ADDRESS>  DATE", as
# dpkg-parsechangelog gives it.
function(wordpage_changelog_time changelog out)
	file(STRINGS ${changelog} trailers REGEX "^ -- ")
	list(GET trailers 0 trailer)
	if(NOT trailer MATCHES "^ -- .*>  (.*)$")
		message(FATAL_ERROR "${changelog}'s newest entry has no trailer \" -- NAME <ADDRESS>  DATE\": ${trailer}")
	endif()
	wordpage_date_time("${CMAKE_MATCH_1}" time day)
	set(${out} "${time}" PARENT_SCOPE)
endfunction()
