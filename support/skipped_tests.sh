#!/bin/sh
# Names each test that CTest did not run, with the reason the test gave, from the results CTest wrote as JUnit XML.
# Usage: support/skipped_tests.sh RESULTS
# The reason is the test's own line that begins "skipped: ", or the lines
# that follow GoogleTest's "Skipped", or else what CTest says of it.  A test
# that ran prints nothing here, and a missing results file says so; the
# status is always 0, as CTest's own tells whether the tests passed.
set -eu
results=$1
if [ ! -f "$results" ]; then
	echo "no results at $results: CTest wrote none, and which tests were skipped is not known"
	exit 0
fi
awk '
	function unescape(text) {
		gsub(/&lt;/, "<", text)
		gsub(/&gt;/, ">", text)
		gsub(/&quot;/, "\"", text)
		gsub(/&apos;/, "\047", text)
		gsub(/&amp;/, "\\&", text)
		return text
	}
	function attribute(line, name,    value) {
		value = line
		if (!sub(".*[ \t]" name "=\"", "", value)) return ""
		sub(/".*/, "", value)
		return unescape(value)
	}
	function report() {
		if (name == "") return
		if (reason == "" && gtest_reason != "") reason = gtest_reason
		if (reason == "") reason = ctest_reason " (the test printed no reason)"
		printf "skipped: %s: %s\n", name, reason
		name = ""
	}
	# A tool that writes to a terminal, or believes it does, colours its
	# lines, CMake its messages among them; CTest writes each escape
	# character as a mark of its own.
	function plain(text) {
		gsub(/(\033|\[NON-XML-CHAR-0x1B\])\[[0-9;]*[A-Za-z]/, "", text)
		return text
	}
	/<testcase / {
		report()
		if (attribute($0, "status") == "notrun") name = attribute($0, "name")
		reason = gtest_reason = ctest_reason = ""
		after_gtest_skip = 0
		next
	}
	name == "" { next }
	/<skipped message=/ { ctest_reason = attribute($0, "message"); next }
	/<\/testcase>/ { report(); next }
	{
		line = plain(unescape($0))
		sub(/^[ \t]*<system-out>/, "", line)
		sub(/<\/system-out>.*/, "", line)
		if (reason == "" && line ~ /^skipped: /) { reason = substr(line, 10); next }
		if (line ~ /: Skipped$/) { after_gtest_skip = 1; next }
		if (line ~ /^\[  SKIPPED \]/) { after_gtest_skip = 0; next }
		if (after_gtest_skip && line != "")
			gtest_reason = gtest_reason == "" ? line : gtest_reason " " line
	}
	END { report() }
' "$results"
