#!/bin/sh
# Prints the benchmark table: the page against its draws, then a whole run
# of the program against a minimal program on the same streams, by
# instruction count and peak memory, and by wall time where hyperfine is
# installed.  These are measurements, not tests.
set -eu
page_bench=$1
program=$2
minimal=$3
peak_memory=$4

"$page_bench"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
if command -v valgrind >/dev/null 2>&1; then
	instructions() {
		valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" </dev/null 2>&1 >/dev/null |
			awk '/Collected/ { print $NF }'
	}
	ours=$(instructions "$program")
	theirs=$(instructions "$minimal")
	printf '%-32s %10s\n' "instructions, whole run" "$ours"
	printf '%-32s %10s\n' "instructions, minimal program" "$theirs"
	printf '%-32s %10s    (goal: at most 1.6)\n' "instruction ratio" "$(ratio "$ours" "$theirs")"
else
	echo "valgrind is not installed: no instruction counts"
fi

ours=$("$peak_memory" 20 "$program")
theirs=$("$peak_memory" 20 "$minimal")
printf '%-32s %10s KiB\n' "peak memory, whole run" "$ours"
printf '%-32s %10s KiB\n' "peak memory, minimal program" "$theirs"
printf '%-32s %10s KiB (goal: at most 64)\n' "difference" "$((ours - theirs))"

if command -v hyperfine >/dev/null 2>&1; then
	csv=$(mktemp)
	trap 'rm -f "$csv"' EXIT
	# One paired run: both programs under the same conditions, stdin empty.
	hyperfine --style none -N --warmup 100 --runs 2000 --export-csv "$csv" \
		"$program" "$minimal" >/dev/null 2>&1
	ours=$(awk -F, 'NR == 2 { print $2 }' "$csv")
	theirs=$(awk -F, 'NR == 3 { print $2 }' "$csv")
	printf '%-32s %10.1f us\n' "wall time, whole run" "$(awk -v t="$ours" 'BEGIN { print t * 1e6 }')"
	printf '%-32s %10.1f us\n' "wall time, minimal program" "$(awk -v t="$theirs" 'BEGIN { print t * 1e6 }')"
	printf '%-32s %10s\n' "wall time ratio" "$(ratio "$ours" "$theirs")"
else
	echo "hyperfine is not installed: no wall times"
fi
