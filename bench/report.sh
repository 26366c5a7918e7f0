#!/bin/sh
# Prints the benchmark table for a static build and a dynamic one: whole
# runs of the program beside the minimal program that makes the same two
# calls, by instructions, wall time and peak memory, then one page beside
# only drawing its values.  These are measurements, not tests.
set -eu
static=$1
dynamic=$2
here=$(dirname "$0")

commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$here" status --porcelain 2>/dev/null)" ]; then
	commit="$commit (with uncommitted changes)"
fi
echo "commit $commit"
echo "static:  $(cat "$static/bench/build_info.txt")"
echo "dynamic: $(cat "$dynamic/bench/build_info.txt")"
echo "machine: $(uname -m), $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ //')"

row() { printf '%-34s %12s %12s %12s %8s\n' "$@"; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.0f", a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
row "whole run" "wordpage" "minimal" "difference" "ratio"
if command -v valgrind >/dev/null 2>&1; then
	instructions() {
		valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" </dev/null 2>&1 >/dev/null |
			awk '/Collected/ { print $NF }'
	}
	instruction_row() {
		ours=$(instructions "$2/wordpage")
		theirs=$(instructions "$2/bench/minimal")
		row "instructions, $1" "$ours" "$theirs" "$(difference "$ours" "$theirs")" \
			"$(ratio "$ours" "$theirs")"
	}
	instruction_row static "$static"
	instruction_row dynamic "$dynamic"
else
	echo "valgrind is not installed: no instruction counts"
fi

# Runs taken in turn, A B A B, so that drift of the machine hits both.
time_rows() {
	"$2/bench/whole_run" 2000 "$2/wordpage" "$2/bench/minimal" >"$2/bench/runs.txt"
	{
		read -r median low high peak
		read -r minimal_median minimal_low minimal_high minimal_peak
	} <"$2/bench/runs.txt"
	row "wall time, $1, median us" "$median" "$minimal_median" \
		"$(difference "$median" "$minimal_median")" "$(ratio "$median" "$minimal_median")"
	row "  10th to 90th percentile, us" "$low-$high" "$minimal_low-$minimal_high" "" ""
	row "peak memory, $1, KiB" "$peak" "$minimal_peak" "$(difference "$peak" "$minimal_peak")" ""
}
time_rows static "$static"
time_rows dynamic "$dynamic"

if command -v valgrind >/dev/null 2>&1; then
	# Branch mispredictions are simulated, so the count is the same on any
	# machine; what each one costs is not.
	pages=200
	page_instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
		"$static/bench/pages" "$pages" 2>&1 >/dev/null | awk -v n="$pages" '/Collected/ { printf "%.0f", $NF / n }')
	mispredictions=$(valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes \
		--cachegrind-out-file=/dev/null "$static/bench/pages" "$pages" 2>&1 >/dev/null |
		awk -v n="$pages" '/Mispredicts/ { gsub(",", "", $3); printf "%.0f", $3 / n }')
	echo
	printf '%-34s %12s\n' "instructions per page" "$page_instructions"
	printf '%-34s %12s\n' "mispredicted branches per page" "$mispredictions"
fi

if [ -x "$static/bench/page_bench" ]; then
	echo
	"$static/bench/page_bench" --benchmark_format=console 2>/dev/null | grep -E '^(one page|its draws|page / draws|generator values)' || true
fi
