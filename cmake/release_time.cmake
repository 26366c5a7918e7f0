# Reads the time of the newest entry of a Debian changelog, without a date program.

# The seconds since 1970-01-01 00:00:00 UTC of the first trailer line,
# " -- name <address>  Tue, 22 Dec 2026 12:00:00 +0000", of the changelog.
# The options of date programs that read a date differ between systems, so
# the calendar is worked out here.
function(wordpage_changelog_time changelog out)
	file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
	set(day_month_year "([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])")
	set(time_zone "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])")
	if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ${day_month_year} ${time_zone}$")
		message(FATAL_ERROR "The newest entry of ${changelog} has no date of the form "
			"'Tue, 22 Dec 2026 12:00:00 +0000': '${trailer}'")
	endif()
	set(index 1)
	foreach(name IN ITEMS day month_name year hour minute second sign zone_hours zone_minutes)
		set(${name} ${CMAKE_MATCH_${index}})
		math(EXPR index "${index} + 1")
	endforeach()
	set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
	list(FIND months ${month_name} month)
	if(month LESS 0)
		message(FATAL_ERROR "The newest entry of ${changelog} has no month '${month_name}'")
	endif()
	# Days are counted in 400-year eras of years that begin in March, so that
	# a leap day is the last day of its year, in the proleptic Gregorian
	# calendar; 719468 days lie between 0000-03-01 and 1970-01-01.
	if(month LESS 2)
		math(EXPR year "${year} - 1")
	endif()
	math(EXPR month_from_march "(${month} + 10) % 12")
	math(EXPR era "${year} / 400")
	math(EXPR year_of_era "${year} - ${era} * 400")
	math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
	math(EXPR day_of_era
		"${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
	math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
	math(EXPR zone "${zone_hours} * 3600 + ${zone_minutes} * 60")
	if(sign STREQUAL "-")
		math(EXPR zone "0 - ${zone}")
	endif()
	math(EXPR time "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${zone}")
	set(${out} ${time} PARENT_SCOPE)
endfunction()
