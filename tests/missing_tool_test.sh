#!/bin/sh
# A configure that lacks a tool names the Debian package that has it, offers
# another way only where the command that met it can take it, and says
# nothing else that would mislead, such as that it found no build program.
# The tool is hidden in a mount namespace of the test's own, which needs
# root; a case is skipped where a tool that its configure looks for first
# is not installed, as the missing one would then not be the one hidden.
# Usage: missing_tool_test.sh CASE CMAKE SOURCE_DIR LIBRARY_ARCHITECTURE
#   CASE: cross-compiler, clang, emulator, wine, musl, googletest,
#   googletest-in-make-test, googletest-not-needed
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../support/need.sh"
sandboxed=$(dirname "$0")/../support/sandboxed.sh
skip_status=77
case_name=$1
cmake=$2
source_dir=$3
architecture=$4
toolchain=$source_dir/cmake/toolchains/machine.cmake
need_mount_namespace "hiding a tool"

# What is hidden; what the configure looks for before it, each TOOL=PACKAGE,
# a program or a file; the configure's settings (the machine of
# cmake/machines.txt, or a preset); the package it must name,
# if it must fail; and what else it must offer, if anything: a plain
# configure may leave the tests out, make test's preset may not.
testing=ON
machine=""
before=""
preset=""
without_tests="configure with -DBUILD_TESTING=OFF to build without the tests"
instead=""
gtest="/usr/include/gtest /usr/lib/$architecture/cmake/GTest /usr/src/googletest"
# A cross build finds no GoogleTest for its target, and builds Debian's
# source of it before it looks for the emulator.
gtest_source=/usr/src/googletest/CMakeLists.txt=googletest
case $case_name in
cross-compiler)
	hidden=aarch64-linux-gnu-g++ machine=aarch64-linux package=g++-aarch64-linux-gnu ;;
clang)
	# The clang toolchain takes the root and the binutils of the GNU one.
	hidden=clang++ machine=aarch64-linux-clang package=clang before=aarch64-linux-gnu-g++=g++-aarch64-linux-gnu ;;
emulator)
	hidden=qemu-aarch64 machine=aarch64-linux package=qemu-user instead=$without_tests
	before="aarch64-linux-gnu-g++=g++-aarch64-linux-gnu $gtest_source" ;;
wine)
	hidden=wine machine=windows package=wine instead=$without_tests
	before="x86_64-w64-mingw32-g++-posix=g++-mingw-w64-x86-64-posix $gtest_source" ;;
musl)
	hidden=/usr/lib/x86_64-linux-musl machine=musl package=musl-tools testing=OFF ;;
googletest)
	hidden=$gtest package=libgtest-dev instead=$without_tests ;;
googletest-in-make-test)
	hidden=$gtest package=libgtest-dev preset=dev ;;
googletest-not-needed)
	hidden=$gtest package="" testing=OFF ;;
*)
	echo "no such case: $case_name"; exit 2 ;;
esac
for tool_package in $before; do
	tool=${tool_package%%=*}
	case $tool in
	/*) [ -e "$tool" ] ;;
	*) command -v "$tool" >/dev/null 2>&1 ;;
	esac || skip "the configure looks for $tool before $hidden, and $tool is not installed: install the Debian package ${tool_package#*=}"
done
set --
[ -z "$machine" ] || set -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWORDPAGE_MACHINE="$machine"
[ -z "$preset" ] || set -- --preset "$preset"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
# shellcheck disable=SC2086 # the hidden paths split
plainly "$sandboxed" hiding $hidden -- \
	"$cmake" -S "$source_dir" -B "$scratch/build" -DBUILD_TESTING="$testing" "$@" \
	>"$scratch/output" 2>&1 || status=$?
fail_log=$scratch/output
if [ -z "$package" ]; then
	[ "$status" -eq 0 ] || fail "the configure failed without what it should not need"
	exit 0
fi
[ "$status" -ne 0 ] || fail "the configure went on without $hidden"
# CMake wraps the message's lines.
message=$(joined "$scratch/output")
case $message in
*"install the Debian package $package"*) ;;
*) fail "the configure does not name the Debian package $package" ;;
esac
case $message in
*"install the Debian package $package, or "*)
	[ -n "$instead" ] || fail "the configure offers another way, which the command cannot take"
	case $message in
	*"install the Debian package $package, or $instead"*) ;;
	*) fail "the configure offers another way than to $instead" ;;
	esac
	;;
*) [ -z "$instead" ] || fail "the configure does not offer to $instead" ;;
esac
# Each error is counted wherever it stands in a line, whatever a colour
# before it.
errors=$(awk '{ count += gsub(/CMake Error/, "") } END { print count + 0 }' "$scratch/output")
[ "$errors" -eq 1 ] || fail "the configure gives $errors errors, not the one"
