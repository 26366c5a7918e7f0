#!/bin/sh
# make refuses a CMake older than the presets need, or none, before it runs
# anything else, and says which version it found, which it needs and where
# a newer one comes from; a new enough one goes on to the preset.  A
# stand-in cmake on the PATH reports the version and records each call.
# Usage: cmake_version_test.sh CASE SOURCE_DIR MAKE
#   CASE: refuses-3.18.4, refuses-3.21.7, accepts-3.22.0, accepts-4.0.1 or refuses-none
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
sandboxed=$(cd "$(dirname "$0")/../support" && pwd)/sandboxed.sh
case_name=$1
source_dir=$2
make_program=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
version=${case_name#*-}
if [ "$version" = none ]; then
	# Only the tools the Makefile's recipes start, and no cmake among them.
	for tool in sh sed nproc getconf env cat; do
		ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
	done
	path=$scratch/bin
else
	cat >"$scratch/bin/cmake" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>"$scratch/calls"
[ "\$1" = --version ] || exit 3
printf 'cmake version %s\n\nCMake suite maintained and supported by Kitware (kitware.com/cmake).\n' "$version"
STANDIN
	chmod +x "$scratch/bin/cmake"
	path=$scratch/bin:$PATH
fi
# The make running these tests must not hand its job server on.
status=0
"$sandboxed" without-make -- env PATH="$path" "$make_program" -C "$source_dir" --no-print-directory test \
	>"$scratch/output" 2>&1 || status=$?
touch "$scratch/calls"
fail_log=$scratch/output
case $case_name in
accepts-*)
	grep -q -- '^--preset dev$' "$scratch/calls" || fail "CMake $version was not given the preset"
	;;
refuses-none)
	[ "$status" -ne 0 ] || fail "make went on without cmake"
	grep -q 'install the Debian package cmake' "$scratch/output" || fail "the cmake package is not named"
	;;
refuses-*)
	[ "$status" -ne 0 ] || fail "make went on with CMake $version"
	if grep -v -x -e '--version' "$scratch/calls"; then
		fail "CMake $version was asked more than its version"
	fi
	# The message's lines are joined, so that a phrase may span two.
	message=$(joined "$scratch/output")
	for phrase in "this is CMake $version" "needs CMake 3.22 or later" backports "Kitware's APT archive" \
		"pip install cmake"; do
		case $message in
		*"$phrase"*) ;;
		*) fail "the message does not say: $phrase" ;;
		esac
	done
	;;
esac
