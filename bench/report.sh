#!/bin/sh
# Prints the benchmark table for a static build, a dynamic one and, if its
# tree is given, a static one on musl: whole runs of each program beside
# the minimal program that makes the same two calls, built and linked the
# same way, and beside a program with no C library at all, by instructions,
# wall time, minor page faults and peak memory; then one page beside only
# drawing its values.  These are measurements, not tests.
# Usage: report.sh STATIC-TREE DYNAMIC-TREE [MUSL-TREE]
set -eu
static=$1
dynamic=$2
musl=${3:-}
here=$(dirname "$0")

commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$here" status --porcelain 2>/dev/null)" ]; then
	commit="$commit (with uncommitted changes)"
fi
echo "commit $commit"
echo "static:  $(cat "$static/bench/build_info.txt")"
echo "dynamic: $(cat "$dynamic/bench/build_info.txt")"
[ -z "$musl" ] || echo "musl:    $(cat "$musl/bench/build_info.txt")"
echo "machine: $(uname -m), $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ //'), $(getconf _NPROCESSORS_ONLN) processors"

row() { printf '%-34s %12s %12s %12s %8s\n' "$@"; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.0f", a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Calls the function it is given with each build's name and tree.
each_build() {
	"$1" static "$static"
	"$1" dynamic "$dynamic"
	[ -z "$musl" ] || "$1" musl "$musl"
}

echo
row "whole run" "wordpage" "minimal" "difference" "ratio"
# A row of one measure, the command named first, of a build's program
# beside its minimal program: the build's name and tree follow.
measured_row() {
	ours=$("$1" "$4/wordpage")
	theirs=$("$1" "$4/bench/minimal")
	row "$2, $3" "$ours" "$theirs" "$(difference "$ours" "$theirs")" "$(ratio "$ours" "$theirs")"
}
if command -v valgrind >/dev/null 2>&1; then
	instructions() {
		valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" </dev/null 2>&1 >/dev/null |
			awk '/Collected/ { print $NF }'
	}
	instruction_row() { measured_row instructions instructions "$@"; }
	each_build instruction_row
else
	echo "valgrind is not installed: no instruction counts"
fi
if command -v strip >/dev/null 2>&1; then
	stripped=$(mktemp)
	trap 'rm -f "$stripped"' EXIT
	stripped_size() { strip -o "$stripped" "$1" && wc -c <"$stripped" | tr -d ' '; }
	size_row() { measured_row stripped_size "stripped bytes" "$@"; }
	each_build size_row
fi

# Every program of every build, and the floor first where there is one,
# taken in turn, A B C A B C, so that drift of the machine hits each alike.
names=""
programs=""
add() {
	if [ -x "$2" ]; then
		names="$names$1
"
		programs="$programs $2"
	fi
}
add_build() {
	add "$1 wordpage" "$2/wordpage"
	add "$1 minimal" "$2/bench/minimal"
	add "$1 wordpage, not PIE" "$2/bench/wordpage_not_pie"
	add "$1 wordpage, static PIE" "$2/bench/wordpage_static_pie"
	add "$1 wordpage, no RELRO" "$2/bench/wordpage_no_relro"
	add "$1 wordpage, unhardened" "$2/bench/wordpage_unhardened"
	add "$1 wordpage, code apart" "$2/bench/wordpage_separate_code"
}
add "no C library" "$static/bench/no_c_library"
each_build add_build
# shellcheck disable=SC2086 # the programs' paths are meant to split
"$static/bench/whole_run" 2000 $programs >"$static/bench/runs.txt"

# Each row's ratio to the minimal program of its build, and to the floor.
echo
printf '%-32s %9s %13s %7s %9s %8s %8s\n' "whole run, 2000 runs" "median us" "10th-90th us" \
	"faults" "peak KiB" "/minimal" "/floor"
printf '%s' "$names" | paste -d '\t' - "$static/bench/runs.txt" | awk -F '\t' '
	{
		split($2, f, " ")
		name[NR] = $1; median[NR] = f[1]; low[NR] = f[2]; high[NR] = f[3]
		peak[NR] = f[4]; faults[NR] = f[5]
		build = $1; sub(/ .*/, "", build)
		if ($1 == build " minimal") minimal[build] = f[1]
		if ($1 == "no C library") floor = f[1]
	}
	END {
		for (i = 1; i <= NR; ++i) {
			build = name[i]; sub(/ .*/, "", build)
			to_minimal = ""
			if (build in minimal && name[i] != build " minimal")
				to_minimal = sprintf("%.3f", median[i] / minimal[build])
			to_floor = ""
			if (floor)
				to_floor = sprintf("%.3f", median[i] / floor)
			printf "%-32s %9.1f %13s %7d %9d %8s %8s\n", name[i], median[i],
				low[i] "-" high[i], faults[i], peak[i], to_minimal, to_floor
		}
	}'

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
