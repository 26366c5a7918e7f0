#!/bin/sh
# The README's quick start as a person runs it, at a terminal, in each
# locale named: make run with a key typed at the terminal, make run with
# its output in a file, which must hold the page alone, and make test.
# script gives each a pseudo-terminal as its standard input, output and
# error; make hands that on to CMake as MAKE_TERMOUT, and CMake then
# colours its messages, while the tools that the tests run speak the
# locale's language.
# Usage: .ci/quick_start.sh LOCALE...   (C.UTF-8 unless named)
# Every step runs, and the run fails if any of them failed; a locale that
# is not installed is skipped, saying so, or fails with CI=true.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=support/report.sh
. support/report.sh
# shellcheck source=support/need.sh
. support/need.sh
need script bsdutils
[ $# -gt 0 ] || set -- C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a shell command line at a terminal in the locale, as a user whose
# language it is; the terminal's input is what this script is given.
at_terminal() {
	env -u LANGUAGE LANG="$locale" LC_ALL="$locale" script -qefc "$1" /dev/null
}
# The words of a page, one line of 500 words each followed by a blank:
# what is left of the text once the page is taken out, and the blanks.
not_page() { LC_ALL=C tr -d 'a-z ' <"$1" | wc -c | tr -d ' '; }
blanks() { LC_ALL=C tr -cd ' ' <"$1" | wc -c | tr -d ' '; }

failed=""
for locale; do
	# locale says nothing on its standard error where the locale is there.
	if [ -n "$(LC_ALL=$locale locale 2>&1 >/dev/null)" ]; then
		skip_step "the quick start in $locale: the locale is not installed: install the Debian package locales-all"
		continue
	fi
	step "make run at a terminal in $locale, a key typed"
	# The page is the last line at the terminal, after the build's lines
	# and the key's echo, as it ends without a line end.
	status=0
	printf 'x\n' | at_terminal "make run" >"$scratch/terminal" || status=$?
	tail -n 1 "$scratch/terminal" >"$scratch/last"
	if [ "$status" -eq 0 ] && [ "$(blanks "$scratch/last")" -eq 500 ] && [ "$(not_page "$scratch/last")" -eq 0 ]; then
		echo "a page of 500 words, and status 0"
	else
		cat "$scratch/terminal"
		echo "failed: status $status, and the last line at the terminal is not a page of 500 words"
		failed="$failed
  make run at a terminal in $locale"
	fi

	step "make run >file at a terminal in $locale"
	status=0
	at_terminal "make run </dev/null >$scratch/page" </dev/null >"$scratch/terminal" || status=$?
	if [ "$status" -eq 0 ] && [ "$(blanks "$scratch/page")" -eq 500 ] && [ "$(not_page "$scratch/page")" -eq 0 ]; then
		echo "the file holds a page of 500 words alone, and status 0"
	else
		cat "$scratch/terminal" "$scratch/page"
		echo "failed: status $status, and the file does not hold a page of 500 words alone"
		failed="$failed
  make run >file at a terminal in $locale"
	fi

	step "make test at a terminal in $locale"
	at_terminal "make test" </dev/null || failed="$failed
  make test at a terminal in $locale"
done
step "the quick start at a terminal, done"
[ -z "$failed" ] || fail "failed:$failed"
echo "passed in $*"
