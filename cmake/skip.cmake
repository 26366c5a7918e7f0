# What the CMake side does with a check that cannot run: skips it, saying why, or under CI=true fails it.
include_guard(GLOBAL)
# wordpage_skip(WHY) says "skipped: WHY", which a script test's
# SKIP_REGULAR_EXPRESSION reads, and the caller goes on without the check;
# in continuous integration (CI=true), where every check must run, it stops
# the configure or the script, saying why.  The shell scripts' skip
# (support/report.sh) and the C++ tests' SKIP_FOR (tests/skip.hpp) keep the
# same rule.
function(wordpage_skip why)
	if("$ENV{CI}" STREQUAL "true")
		message(FATAL_ERROR "cannot run in CI, where every check must run: ${why}")
	endif()
	message("skipped: ${why}")
endfunction()
