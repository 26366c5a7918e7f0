# The time of a changelog's newest entry, read as packages take it: run with
# cmake -DDATE=... -DEXPECTED=... -DSOURCE=... -DSCRATCH=... -P.
include(${SOURCE}/cmake/release_time.cmake)
# An older entry below the newest must not be the one read.
file(WRITE ${SCRATCH} "wordpage (0.9.1) unstable; urgency=medium

  * A change.

 -- wordpage maintainers <maintainers@example.org>  ${DATE}

wordpage (0.9.0) unstable; urgency=medium

  * The change before.

 -- wordpage maintainers <maintainers@example.org>  Mon, 01 Jan 2001 00:00:00 +0000
")
wordpage_changelog_time(${SCRATCH} time)
file(REMOVE ${SCRATCH})
if(NOT time EQUAL EXPECTED)
	message(FATAL_ERROR "'${DATE}' is ${EXPECTED}, not ${time}")
endif()
