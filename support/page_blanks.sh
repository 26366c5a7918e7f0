# Counting the blanks of the page a command writes, which are 500 for a whole page; sourced, never run by itself.
# shellcheck shell=sh

# Runs a command with no input and its output into OUTPUT, then prints the
# number of blanks it wrote, which is 500 for a whole page; a status other
# than 0 is said, and returned as 1.
# Usage: page_blanks OUTPUT COMMAND...
page_blanks() {
	page_output=$1
	shift
	page_status=0
	"$@" </dev/null >"$page_output" || page_status=$?
	# Said on standard error, as the count is what the caller reads.
	if [ "$page_status" -ne 0 ]; then
		echo "$* ended with status $page_status" >&2
		return 1
	fi
	tr -cd ' ' <"$page_output" | wc -c | tr -d ' '
}
