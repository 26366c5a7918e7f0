#!/bin/sh
# The Makefile's own promises, through the project's make: make help lists
# every target, one a line; a target that lacks a tool names its Debian
# package before it runs anything; the skipped tests are named after CTest's
# summary, each with the reason it printed; a target that cannot do its check says
# "skipped:" and why and passes, except with CI=true, where it fails.
# Usage: make_test.sh CASE MAKE SOURCE
#   CASE: help, skipped-tests-named, lint-without-clang-format, oldest-without-g++-11, oldest-without-cmake, memcheck-without-valgrind,
#   newest-debian-not-root, each of the last three also with -in-ci
set -eu
case_name=$1
make_program=$2
source=$3
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../support/need.sh"
sandboxed=$(cd "$(dirname "$0")/../support" && pwd)/sandboxed.sh
skip_status=77
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail_log=$scratch/output

# The project's make in the source folder, handed nothing of the make that
# runs the tests; CI is the case's, not the caller's.
project_make() {
	(cd "$source" && "$sandboxed" without-make -- env -u CI "$@")
}

# The command is built in the positional parameters, CI's setting first.
ci=CI=
case $case_name in
*-in-ci) ci=CI=true ;;
esac
case $case_name in
help)
	project_make "$make_program" help >"$scratch/output" 2>&1 || fail "make help failed"
	# Every rule whose name is a word of lower-case letters and hyphens.
	sed -n 's/^\([a-z][a-z-]*\):.*/\1/p' "$source/Makefile" | LC_ALL=C sort >"$scratch/targets"
	sed -n 's/^make \([a-z-]*\)  *[^ ].*/\1/p' "$scratch/output" | LC_ALL=C sort >"$scratch/listed"
	diff "$scratch/targets" "$scratch/listed" >"$scratch/difference" ||
		{ cat "$scratch/difference"; fail "make help (>) does not list the Makefile's targets (<), each once"; }
	[ "$(wc -l <"$scratch/output")" -eq "$(wc -l <"$scratch/targets")" ] ||
		fail "make help prints other lines than one a target"
	exit 0
	;;
lint-without-clang-format | oldest-without-g++-11)
	# The tool is hidden in a mount namespace; the oldest CMake is a
	# stand-in that says if it was run.
	case $case_name in
	lint-*) tool=clang-format package=clang-format target=lint ;;
	*) tool=g++-11 package=g++-11 target=oldest ;;
	esac
	path=$(command -v "$tool") || skip "$tool is not installed here, so there is none to hide: install the Debian package $package"
	path=$(readlink -f "$path")
	need_mount_namespace "hiding $tool"
	mkdir "$scratch/oldest-cmake"
	for program in cmake ctest; do
		printf '#!/bin/sh\necho "the oldest CMake was run"\nexit 1\n' >"$scratch/oldest-cmake/$program"
		chmod +x "$scratch/oldest-cmake/$program"
	done
	status=0
	project_make "$sandboxed" hiding "$path" -- "$make_program" "$target" OLDEST_CMAKE="$scratch/oldest-cmake" </dev/null >"$scratch/output" 2>&1 || status=$?
	[ "$status" -ne 0 ] || fail "make $target went on without $tool"
	grep -q "^not installed:.* $tool (install the Debian package $package)" "$scratch/output" ||
		fail "make $target does not name $tool and its Debian package"
	if grep -e 'Preset CMake variables' -e 'the oldest CMake was run' "$scratch/output"; then
		fail "make $target ran on before it named $tool"
	fi
	exit 0
	;;
skipped-tests-named)
	# A project of five tests, each a way to end, run by the real CTest.
	mkdir "$scratch/project"
	cat >"$scratch/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.22)
project(skips NONE)
enable_testing()
add_test(NAME script.Skips COMMAND sh -c "echo 'looking for frob'; echo 'skipped: frob is not installed: install the Debian package frob <1.0 & up>'; exit 77")
add_test(NAME script.SkipsQuietly COMMAND sh -c "exit 77")
add_test(NAME Suite.SkippedCase COMMAND sh -c "printf '%s\\n' '[ RUN      ] Suite.SkippedCase' 'case.cpp:12: Skipped' 'no pseudo-terminal device here' '[  SKIPPED ] Suite.SkippedCase (0 ms)'")
add_test(NAME script.SkipsInColour COMMAND sh -c "printf '\\033[0mskipped: frob is not installed, in colour\\033[0m\\n'; exit 77")
add_test(NAME script.Passes COMMAND sh -c "echo 'skipped: nothing, this line is only output'")
set_tests_properties(script.Skips script.SkipsQuietly script.SkipsInColour PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(Suite.SkippedCase PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
PROJECT
	cmake -S "$scratch/project" -B "$scratch/build" >"$scratch/output" 2>&1 || fail "the project does not configure"
	ctest --test-dir "$scratch/build" --output-junit "$scratch/results.xml" >"$scratch/output" 2>&1 ||
		fail "the project's tests failed"
	"$source/support/skipped_tests.sh" "$scratch/results.xml" >"$scratch/named" 2>&1
	fail_log=$scratch/named
	cat >"$scratch/expected" <<'EXPECTED'
skipped: script.Skips: frob is not installed: install the Debian package frob <1.0 & up>
skipped: script.SkipsQuietly: SKIP_RETURN_CODE=77 (the test printed no reason)
skipped: Suite.SkippedCase: no pseudo-terminal device here
skipped: script.SkipsInColour: frob is not installed, in colour
EXPECTED
	diff "$scratch/expected" "$scratch/named" || fail "the skipped tests (>) are not named as they should be (<)"
	# make test ends with the same names, after CTest's own list.
	grep -q 'support/skipped_tests\.sh' "$source/Makefile" || fail "the Makefile's tests do not name their skips"
	exit 0
	;;
oldest-without-cmake*)
	set -- "$make_program" oldest OLDEST_CMAKE="$scratch/no-such-tool"
	expected_reason="CMake 3.22 from OLDEST_CMAKE, and $scratch/no-such-tool holds no cmake and ctest"
	;;
memcheck-without-valgrind*)
	set -- "$make_program" memcheck
	if valgrind=$(command -v valgrind); then
		need_mount_namespace "hiding valgrind"
		set -- "$sandboxed" hiding "$valgrind" -- "$@"
	fi
	expected_reason="install the Debian package valgrind"
	;;
newest-debian-not-root*)
	set -- "$make_program" newest-debian
	if [ "$(id -u)" -eq 0 ]; then
		need_other_user "make newest-debian"
		set -- "$sandboxed" as-nobody -- "$@"
		# The other user reads the Makefile, the driver and what it sources,
		# copied where it may.
		chmod 755 "$scratch"
		mkdir -p "$scratch/source/.ci" "$scratch/source/support"
		cp "$source/Makefile" "$scratch/source/"
		cp "$source/.ci/newest_debian.sh" "$scratch/source/.ci/"
		cp "$source/support"/*.sh "$scratch/source/support/"
		source=$scratch/source
	fi
	expected_reason="the systems are made and entered as root"
	;;
*)
	echo "no such case: $case_name"; exit 2 ;;
esac

status=0
project_make "$ci" "$@" </dev/null >"$scratch/output" 2>&1 || status=$?
if [ "$ci" = CI=true ]; then
	[ "$status" -ne 0 ] || fail "with CI=true, $case_name passed without its check"
	grep -q "^failed: .*$expected_reason" "$scratch/output" || fail "with CI=true, it does not say why it failed"
else
	[ "$status" -eq 0 ] || fail "a check that cannot run failed, not skipped: status $status"
	grep -q "^skipped: .*$expected_reason" "$scratch/output" || fail "it does not say skipped and why"
fi
