#!/bin/sh
# Runs the program through pipes and files, under the emulator if one is
# given: for builds whose test programs cannot start it themselves, such as
# those for Windows, this is the test of the program.
# Usage: program_from_shell_test.sh CHECK PROGRAM PRINT_PAGE [EMULATOR ...]
# A check that cannot run on this system exits with 77, as skipped.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
skip_status=77
check=$1
program=$2
print_page=$3
shift 3
scratch=$(mktemp -d)
# Every process that a check starts in the background, which the cleanup
# ends and waits for, so that a check that fails leaves nothing running.
started=""
cleanup() {
	for each in $started; do kill "$each" 2>/dev/null || true; done
	for each in $started; do wait "$each" 2>/dev/null || true; done
	rm -rf "$scratch"
}
trap cleanup EXIT

wordpage() { "$@" "$program"; }
# The whole page is 500 blanks, and nothing after them.
blanks() { tr -cd ' ' <"$1" | wc -c | tr -d ' '; }

case $check in
page-of-the-second)
	# Any second from the start to the end of the run will do.
	before=$(date +%s)
	wordpage "$@" </dev/null >"$scratch/out"
	after=$(date +%s)
	second=$before
	while [ "$second" -le "$after" ]; do
		"$@" "$print_page" "$second" >"$scratch/printed" || fail "print_page $second failed"
		tr -d '\n\r' <"$scratch/printed" >"$scratch/expected"
		cmp -s "$scratch/out" "$scratch/expected" && exit 0
		second=$((second + 1))
	done
	fail "not the page of any second from $before to $after: $(cat "$scratch/out")"
	;;
wait)
	# The program must keep waiting through white space on an input that
	# stays open, and end at the first other byte.
	mkfifo "$scratch/input"
	exec 3<>"$scratch/input"
	# Started as a command of its own, not through wordpage(), so that $! is
	# the program, or its emulator, and not a shell around it that a kill
	# would end alone.  Only the script holds the input open, so that the
	# program sees its end once the script has gone, however it went.
	"$@" "$program" <"$scratch/input" >"$scratch/out" 3<&- &
	pid=$!
	started=$pid
	# The watchdog ends the program if it still runs after a minute.  It
	# holds neither the input nor an output, so that nothing waits for it.
	# Ended, its trap ends its last background process: its timer, or,
	# before that started, the program, which the cleanup ends anyway.
	(
		trap 'kill "$!" 2>/dev/null; exit 0' TERM
		sleep 60 &
		wait "$!" && kill "$pid"
	) 3<&- >/dev/null 2>&1 &
	watchdog=$!
	started="$pid $watchdog"
	printf ' \t\r\n\v\f' >&3
	sleep 3
	kill -0 "$pid" 2>/dev/null || fail "white space ended the wait"
	[ "$(blanks "$scratch/out")" -eq 500 ] || fail "the page was not there before the key"
	printf 'k' >&3
	status=0
	wait "$pid" || status=$?
	# Once waited for, its number may be another process's.
	started=$watchdog
	[ "$status" -eq 0 ] || fail "status $status after the key"
	;;
rest-of-input)
	printf '\n\t x rest of line\nnext line\n' >"$scratch/input"
	printf ' rest of line\nnext line\n' >"$scratch/expected"
	# shellcheck disable=SC2002 # the input must come through a pipe, not the file
	cat "$scratch/input" | { wordpage "$@" >/dev/null; cat; } >"$scratch/from-pipe"
	cmp "$scratch/from-pipe" "$scratch/expected" || fail "a pipe lost the rest of its input"
	{ wordpage "$@" >/dev/null; cat; } <"$scratch/input" >"$scratch/from-file"
	cmp "$scratch/from-file" "$scratch/expected" || fail "a file lost the rest of its input"
	;;
write-error | vanished-reader | broken-pipe-signal)
	if [ "$check" = write-error ]; then
		[ -c /dev/full ] || skip "this system has no /dev/full, which fails every write"
		exec 5>/dev/full
	else
		# A pipe whose only reader has gone: opened for both, then the
		# reading side closed.
		mkfifo "$scratch/pipe"
		exec 4<>"$scratch/pipe"
		exec 5>"$scratch/pipe"
		exec 4<&-
	fi
	status=0
	wordpage "$@" </dev/null >&5 2>"$scratch/error" || status=$?
	if [ "$check" = broken-pipe-signal ]; then
		# The shell reports a signal as 128 and its number, 13 for SIGPIPE.
		[ "$status" -eq 141 ] || fail "status $status, not the broken-pipe signal"
		[ ! -s "$scratch/error" ] || fail "wrote an error: $(cat "$scratch/error")"
		exit 0
	fi
	[ "$status" -eq 1 ] || fail "status $status, not 1"
	[ "$(wc -l <"$scratch/error" | tr -d ' ')" -eq 1 ] || fail "not one line: $(cat "$scratch/error")"
	grep -q '^wordpage: write error: .' "$scratch/error" || fail "no error line: $(cat "$scratch/error")"
	if [ "$check" = vanished-reader ]; then
		grep -q "^wordpage: write error: Broken pipe$" "$scratch/error" || fail "not a broken pipe: $(cat "$scratch/error")"
	fi
	;;
*)
	fail "unknown check $check"
	;;
esac
