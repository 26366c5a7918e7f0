# Reporting what a script found: its failures, its skips, its steps, and the words of the tools it reads; sourced, never run by itself.
# shellcheck shell=sh
# A script sets fail_log to a file whose text a failure shows after its
# reason, and skip_status to the status of a skip (77, which CTest reads as
# skipped, in a test).

# Ends the script with status 1, saying why.
fail() {
	echo "$*"
	if [ -n "${fail_log:-}" ] && [ -f "$fail_log" ]; then cat "$fail_log"; fi
	exit 1
}

# A check that cannot run says why and is skipped, except in continuous
# integration (CI=true), where a check that did not run must not pass.
# skip ends the script; skip_step goes on with the script's next step.
skip_step() {
	if [ "${CI:-}" = true ]; then
		echo "failed: $* (CI=true, where every check must run)"
		exit 1
	fi
	echo "skipped: $*"
}
skip() {
	skip_step "$@"
	exit "${skip_status:-0}"
}

# Runs a tool whose words a test reads, in the C locale, so that they do
# not change with the user's language, and without colour: CMake colours
# its messages, even into a file, wherever make's output is a terminal
# (MAKE_TERMOUT, which make hands on) or CLICOLOR_FORCE asks for it.
plainly() {
	env -u MAKE_TERMOUT -u MAKE_TERMERR -u CLICOLOR_FORCE -u CMAKE_COLOR_DIAGNOSTICS -u LANGUAGE \
		CLICOLOR=0 NO_COLOR=1 LC_ALL=C "$@"
}

# A heading that shows the seconds since the script began, so that the cost
# of every step can be read off the log.
started=${started:-$(date +%s)}
step() { printf '\n=== %s (at %ss)\n' "$*" $(($(date +%s) - started)); }

# A file's text on one line, each run of blanks and line ends one blank: the
# tools wrap their messages, and a phrase looked for may span two lines.
joined() { tr -s ' \n' '  ' <"$1"; }
