#!/bin/sh
# Prints the benchmark table for a static build, a dynamic one and, if its
# tree is given, a static one on musl: whole runs of each program beside
# the minimal program that makes the same two calls, built and linked the
# same way, beside a program with no C library at all and beside what a
# user might run instead, by instructions, wall time with fork and exec and
# with posix_spawn, minor page faults and each program's own peak memory;
# the wait over long runs of blanks, of line feeds and of the six white
# space bytes at random, through a pipe, a FIFO, a UNIX stream socket, a
# TCP socket and from a file on disk and on tmpfs, beside cat; the stack
# each program touches; and one page by its instructions and mispredicted
# branches, which gate it, and by its time beside only drawing its values.
# These are measurements, not tests: only the page's gate, and a wait that
# took more than its key, fail the run.
# Usage: report.sh STATIC-TREE DYNAMIC-TREE [MUSL-TREE]
set -eu
static=$1
dynamic=$2
musl=${3:-}
here=$(dirname "$0")
# shellcheck source=support/report.sh
. "$here/../support/report.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every timed program runs on one processor, the last that this process may
# use, so that the harness and the program it waits for never run at once
# and a busy machine moves them less; what feeds the wait's input runs on
# the one before it, so that it takes no time of the program's processor.
pinned=""
feeder=""
if command -v taskset >/dev/null 2>&1; then
	allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status 2>/dev/null | tr ',' '\n' |
		awk -F- 'NF { last = NF > 1 ? $2 : $1; for (cpu = $1; cpu <= last; ++cpu) print cpu }')
	cpu=$(printf '%s\n' "$allowed" | tail -n 1)
	[ -z "$cpu" ] || pinned="taskset -c $cpu"
	feeder=$(printf '%s\n' "$allowed" | tail -n 2 | head -n 1)
	[ "$feeder" != "$cpu" ] || feeder=""
fi

commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$here" status --porcelain 2>/dev/null)" ]; then
	commit="$commit (with uncommitted changes)"
fi
echo "commit $commit"
echo "release: $(cat "$static/bench/build_info.txt")"
echo "package: $(cat "$dynamic/bench/build_info.txt")"
[ -z "$musl" ] || echo "musl:    $(cat "$musl/bench/build_info.txt")"
echo "machine: $(uname -m), $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ //'), $(getconf _NPROCESSORS_ONLN) processors"
echo "load at the start: $(uptime | sed 's/.*load average: //'); timed runs ${pinned:-not pinned}; \
the wait's feeder ${feeder:+on processor }${feeder:-not pinned}"

# Each stage says on the standard error what it measures before it starts,
# as some take minutes, and the table on the standard output stays whole.
stage() { echo "bench: $*" >&2; }

row() { printf '%-34s %12s %12s %12s %8s\n' "$@"; }
difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.0f", a - b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Calls the function it is given with each build's name and tree.
each_build() {
	"$1" release "$static"
	"$1" package "$dynamic"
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
	stage "the instructions of a whole run of each program, by callgrind"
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
	stripped_size() { strip -o "$scratch/stripped" "$1" && wc -c <"$scratch/stripped" | tr -d ' '; }
	size_row() { measured_row stripped_size "stripped bytes" "$@"; }
	each_build size_row
fi

# Every program of every build, the floor first where there is one, then
# what a user might run instead, each once a round, so that drift of the
# machine hits each alike; whole_run takes each round in an order of its
# own.  Each is a name on its own line in names and a command after its --
# in the arguments.
names=""
set --
for build in release package musl; do
	case $build in
	release) tree=$static ;;
	package) tree=$dynamic ;;
	musl) tree=$musl ;;
	esac
	[ -n "$tree" ] || continue
	for program in "wordpage:wordpage" "minimal:bench/minimal" \
		"wordpage, not PIE:bench/wordpage_not_pie" \
		"wordpage, static PIE:bench/wordpage_static_pie" \
		"wordpage, no RELRO:bench/wordpage_no_relro" \
		"wordpage, with RELRO:bench/wordpage_relro" \
		"wordpage, unhardened:bench/wordpage_unhardened" \
		"wordpage, code apart:bench/wordpage_separate_code" \
		"wordpage, clock by the vDSO:bench/wordpage_vdso_clock" \
		"wordpage, clock by system call:bench/wordpage_system_call_clock"; do
		if [ -x "$tree/${program#*:}" ]; then
			names="$names$build ${program%%:*}
"
			set -- "$@" -- "$tree/${program#*:}"
		fi
	done
done
if [ -x "$static/bench/no_c_library" ]; then
	names="no C library
no C library, three segments
$names"
	set -- -- "$static/bench/no_c_library" -- "$static/bench/no_c_library_three_segments" "$@"
fi
missing=""
if command -v shuf >/dev/null 2>&1; then
	names="${names}peer shuf -r -n 3000
"
	set -- "$@" -- shuf -r -n 3000 -e b c d g h k l m n p r s t w a e i o u
else
	missing="$missing shuf"
fi
if command -v awk >/dev/null 2>&1; then
	names="${names}peer awk one-liner
"
	# shellcheck disable=SC2016 # the program is awk's, not the shell's
	set -- "$@" -- awk 'BEGIN { srand(); c = "bcdghklmnprstw"; v = "aeiou"
		for (w = 0; w < 500; w++) { n = 3 + int(rand() * 6); s = ""
			for (p = 0; p < n; p++) s = s (rand() < 0.5 ? substr(c, 1 + int(rand() * 14), 1) : substr(v, 1 + int(rand() * 5), 1))
			printf "%s ", s } }'
else
	missing="$missing awk"
fi
if command -v tr >/dev/null 2>&1 && command -v head >/dev/null 2>&1 && [ -r /dev/urandom ]; then
	names="${names}peer tr -dc a-z | head -c 3000
"
	set -- "$@" -- sh -c 'tr -dc a-z </dev/urandom 2>/dev/null | head -c 3000'
else
	missing="$missing tr/head"
fi
stage "whole runs of $(printf '%s' "$names" | wc -l | tr -d ' ') programs, 2000 rounds, each" \
	"program started with fork and exec and with posix_spawn (some 100 s)"
$pinned "$static/bench/whole_run" --spawn 2000 "$@" >"$scratch/runs.txt"

# Each row's ratio to the minimal program of its build, and to the floor,
# with fork and exec and with posix_spawn; what a user might run instead
# beside the shipped x86-64 program, musl's where it is built.
echo
printf '%-40s %9s %13s %6s %8s %8s %7s %9s %8s %7s\n' "whole run, 2000 runs" "fork+exec" \
	"10th-90th us" "faults" "peak KiB" "/minimal" "/floor" "spawn us" "/minimal" "/floor"
printf '%s' "$names" | paste -d '\t' - "$scratch/runs.txt" | awk -F '\t' -v shipped="${musl:+musl}" '
	{
		split($2, f, " ")
		name[NR] = $1; median[NR] = f[1]; low[NR] = f[2]; high[NR] = f[3]
		peak[NR] = f[4]; faults[NR] = f[5]; spawned[NR] = f[6]
		build = $1; sub(/ .*/, "", build)
		if ($1 == build " minimal") { minimal[build] = f[1]; minimal_spawned[build] = f[6] }
		if ($1 == "no C library") { floor = f[1]; floor_spawned = f[6] }
	}
	END {
		if (shipped == "") shipped = "release"
		for (i = 1; i <= NR; ++i) {
			build = name[i]; sub(/ .*/, "", build)
			if (build == "peer") {
				peers = 1
				continue
			}
			to_minimal = ""; spawned_to_minimal = ""
			if (build in minimal && name[i] != build " minimal") {
				to_minimal = sprintf("%.3f", median[i] / minimal[build])
				spawned_to_minimal = sprintf("%.3f", spawned[i] / minimal_spawned[build])
			}
			to_floor = ""; spawned_to_floor = ""
			if (floor) {
				to_floor = sprintf("%.3f", median[i] / floor)
				spawned_to_floor = sprintf("%.3f", spawned[i] / floor_spawned)
			}
			if (name[i] == shipped " wordpage") { ours = median[i]; ours_name = name[i] }
			printf "%-40s %9.1f %13s %6d %8s %8s %7s %9.1f %8s %7s\n", name[i], median[i],
				low[i] "-" high[i], faults[i], peak[i], to_minimal, to_floor, spawned[i],
				spawned_to_minimal, spawned_to_floor
		}
		if (!peers) exit
		printf "\n%-34s %9s %13s %6s %8s %12s\n", "what a user might run instead", "fork+exec",
			"10th-90th us", "faults", "peak KiB", "/" ours_name
		for (i = 1; i <= NR; ++i) {
			if (name[i] !~ /^peer /) continue
			printf "%-34s %9.1f %13s %6d %8s %12.1f\n", substr(name[i], 6), median[i],
				low[i] "-" high[i], faults[i], peak[i], median[i] / ours
		}
	}'
[ -z "$missing" ] || echo "not installed, so not timed:$missing"

# The wait over long inputs: white space, the key and a rest after it,
# through a pipe, a FIFO, a UNIX stream socket and a TCP socket over the
# loopback, each filled by a process of the harness's own as the program
# reads, and from a file on disk, in the build tree, and on tmpfs, each in
# the page cache; beside cat reading the same to its end, in interleaved
# rounds.  The white space is blanks, line feeds, the commonest before a key,
# or the six bytes of white space at random, which no branch predictor
# learns; the tests send every other run too.  The ratio is the median of
# the rounds' ratios, with the largest; after every run of the program, the
# harness reads what it left and checks that it is the rest after the key,
# whole.  Through a socket, a reader that looks at its bytes before it
# takes them, and does nothing else, runs beside them: its ratio to cat is
# the least that any such reader can have there.
if [ -n "$musl" ]; then waiting=$musl/wordpage; else waiting=$static/wordpage; fi
# Every kind of input that whole_run makes, as it names them.
kinds=$("$static/bench/whole_run" --inputs | tr '\n' ' ' | sed 's/ $//')
runs="blanks line_feeds random_six"
echo
printf '%-40s %11s %9s %6s %6s %8s %9s %10s   (%s)\n' "the wait, then the key" "wordpage ms" "cat ms" \
	"ratio" "worst" "peak KiB" "rest left" "look, take" "$waiting"
rest_lost=""
for size in 16 256 1024; do
	# Fewer rounds of the longer inputs keep all of these rows to some four
	# minutes.
	case $size in
	16) label="16 MiB" rounds=15 ;;
	256) label="256 MiB" rounds=7 ;;
	*) label="1 GiB" rounds=5 ;;
	esac
	stage "the wait after $label of each of $runs, $rounds rounds through each of $kinds"
	for run in $runs; do
		for kind in $kinds; do
			looker=""
			case $kind in
			*socket) [ ! -x "$static/bench/look_then_take" ] || looker=$static/bench/look_then_take ;;
			esac
			name="$label of $run, $kind"
			if ! $pinned "$static/bench/whole_run" --once --input="$kind" --white-space="$run" \
				--white-bytes=$((size * 1048576)) --folder="$static/bench" \
				${feeder:+--feeder-cpu="$feeder"} "$rounds" -- cat ${looker:+-- "$looker"} \
				-- "$waiting" >"$scratch/wait.txt"; then
				printf '%-40s not measured, as whole_run says above\n' "$name"
				rest_lost=yes
				continue
			fi
			awk -v label="$name" -v rounds="$rounds" -v looks="${looker:+yes}" '
				NR == 1 { cat = $1; floor = "-" }
				NR == 2 && looks { floor = sprintf("%.2f", $11) }
				NR == (looks ? 3 : 2) { ours = $1; peak = $4; whole = $9; runs = $10; ratio = $11; worst = $12 }
				END { printf "%-40s %11.2f %9.2f %6.2f %6.2f %8s %9s %10s\n", label " x" rounds,
					ours / 1000, cat / 1000, ratio, worst, peak, whole "/" runs, floor
					exit whole != runs }' "$scratch/wait.txt" || rest_lost=yes
		done
	done
done
[ -z "$rest_lost" ] || echo "A WAIT DID NOT LEAVE THE REST AFTER ITS KEY WHOLE, or could not be measured"

# The stack that each program has touched by its wait, with no environment.
if [ -x "$static/bench/stack_use" ]; then
	stage "the stack that each program touches by its wait, 21 runs each"
	echo
	printf '%-34s %12s %12s %12s\n' "stack touched by the wait, 21 runs" "median KiB" "most KiB" \
		"mapped KiB"
	stack_row() {
		[ -x "$2" ] || return 0
		use=$($pinned "$static/bench/stack_use" "$2")
		# shellcheck disable=SC2086 # the three figures are meant to split
		set -- "$1" $use
		printf '%-34s %12s %12s %12s\n' "$@"
	}
	stack_row "no C library" "$static/bench/no_c_library"
	stack_of_build() {
		stack_row "$1 wordpage" "$2/wordpage"
		stack_row "$1 minimal" "$2/bench/minimal"
	}
	each_build stack_of_build
fi

# The page's gate: its instructions and its mispredicted branches, which
# valgrind simulates, so that they are the same on any machine and under
# any load; the branch that ends a word's loop is mispredicted about once a
# word, 500 times a page, as its position count is random.  Each is what
# 200 pages more cost, the difference between runs of 200 and 400 pages,
# so that no share of the start-up is counted as the page's.
gate_failed=""
if command -v valgrind >/dev/null 2>&1; then
	pages=200
	instructions_of() {
		valgrind --tool=callgrind --callgrind-out-file=/dev/null "$static/bench/pages" "$1" 2>&1 \
			>/dev/null | awk '/Collected/ { print $NF }'
	}
	mispredictions_of() {
		valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes --cachegrind-out-file=/dev/null \
			"$static/bench/pages" "$1" 2>&1 >/dev/null | awk '/Mispredicts/ { gsub(",", "", $3); print $3 }'
	}
	# What one page more costs, by the measure whose command is given.
	per_page() {
		awk -v few="$("$1" "$pages")" -v more="$("$1" $((2 * pages)))" -v n="$pages" \
			'BEGIN { printf "%.0f", (more - few) / n }'
	}
	stage "the page's gate: the instructions and mispredicted branches of $pages pages more, by valgrind"
	page_instructions=$(per_page instructions_of)
	mispredictions=$(per_page mispredictions_of)
	gate() {
		if [ "$2" -le "$3" ]; then verdict=met; else verdict="NOT MET"; gate_failed=yes; fi
		printf '%-34s %12s    goal: at most %s, %s\n' "$1" "$2" "$3" "$verdict"
	}
	echo
	gate "instructions, one page more" "$page_instructions" 81500
	gate "mispredicted branches, one more" "$mispredictions" 550
fi

if [ -x "$static/bench/page_bench" ]; then
	stage "the time of a page beside only drawing its values, 15 turns of Google Benchmark"
	$pinned "$static/bench/page_bench" --benchmark_format=console 2>/dev/null |
		sed -n '/^page time/,$p' || true
fi
echo
echo "load at the end: $(uptime | sed 's/.*load average: //')"
{ [ -z "$gate_failed" ] && [ -z "$rest_lost" ]; } || exit 1
# valgrind simulates the page that the gate counts: without it there is no gate.
command -v valgrind >/dev/null 2>&1 ||
	skip "the page's gate, which valgrind counts: valgrind is not installed: install the Debian package valgrind"
