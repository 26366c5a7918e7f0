#!/bin/sh
# A configure that lacks a tool names the Debian package that has it, and
# says nothing else that would mislead, such as that it found no build
# program.  The tool is hidden in a mount namespace of the test's own,
# which needs root; a case whose tool is not installed here is skipped.
# Usage: missing_tool_test.sh CASE CMAKE SOURCE_DIR LIBRARY_ARCHITECTURE
#   CASE: cross-compiler, clang, emulator, wine, musl, googletest, googletest-not-needed
set -eu
# shellcheck source=.ci/common.sh
. "$(dirname "$0")/../.ci/common.sh"
skip_status=77
case_name=$1
cmake=$2
source_dir=$3
architecture=$4
toolchain=$source_dir/cmake/toolchains/machine.cmake
command -v mount >/dev/null 2>&1 || skip "mount, which hides the tool, is not installed: install the Debian package mount"
if [ "$(id -u)" -ne 0 ]; then
	skip "hiding a tool takes a mount namespace, which needs root"
fi
why=$(unshare --mount true 2>&1) || skip "hiding a tool takes a mount namespace, and unshare --mount failed: $why"

# What is hidden, the configure's settings (the machine of
# cmake/machines.txt), and the package it must name, if it must fail.
testing=ON
machine=""
case $case_name in
cross-compiler)
	hidden=aarch64-linux-gnu-g++ machine=aarch64-linux package=g++-aarch64-linux-gnu ;;
clang)
	hidden=clang++ machine=aarch64-linux-clang package=clang ;;
emulator)
	hidden=qemu-aarch64 machine=aarch64-linux package=qemu-user ;;
wine)
	hidden=wine machine=windows package=wine ;;
musl)
	hidden=/usr/lib/x86_64-linux-musl machine=musl package=musl-tools testing=OFF ;;
googletest)
	hidden="/usr/include/gtest /usr/lib/$architecture/cmake/GTest /usr/src/googletest" package=libgtest-dev ;;
googletest-not-needed)
	hidden="/usr/include/gtest /usr/lib/$architecture/cmake/GTest /usr/src/googletest" package="" testing=OFF ;;
*)
	echo "no such case: $case_name"; exit 2 ;;
esac
if [ -n "$machine" ]; then
	# The toolchain's other tools must be there, so that only the hidden one is missing.
	for tool in aarch64-linux-gnu-g++:aarch64-linux qemu-aarch64:aarch64-linux clang++:clang \
		x86_64-w64-mingw32-g++-posix:windows wine:windows musl-gcc:musl; do
		case $machine in
		*"${tool#*:}"*) command -v "${tool%:*}" >/dev/null 2>&1 || skip "${tool%:*} is not installed" ;;
		esac
	done
	set -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWORDPAGE_MACHINE="$machine"
else
	set --
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each hidden program gives way to /dev/null, which is not executable, and
# each folder to an empty one.
mounts=""
for path in $hidden; do
	case $path in
	/*) [ -e "$path" ] || continue ;;
	*)
		path=$(command -v "$path") || continue
		path=$(readlink -f "$path")
		;;
	esac
	if [ -d "$path" ]; then
		mounts="$mounts mount -t tmpfs none '$path' &&"
	else
		mounts="$mounts mount --bind /dev/null '$path' &&"
	fi
done
status=0
unshare --mount --propagation private sh -c "$mounts \"\$@\"" sh \
	"$cmake" -S "$source_dir" -B "$scratch/build" -DBUILD_TESTING="$testing" "$@" \
	>"$scratch/output" 2>&1 || status=$?
fail_log=$scratch/output
if [ -z "$package" ]; then
	[ "$status" -eq 0 ] || fail "the configure failed without what it should not need"
	exit 0
fi
[ "$status" -ne 0 ] || fail "the configure went on without $hidden"
# CMake wraps the message's lines.
joined "$scratch/output" | grep -q "install the Debian package $package" ||
	fail "the configure does not name the Debian package $package"
errors=$(grep -c '^CMake Error' "$scratch/output" || true)
[ "$errors" -eq 1 ] || fail "the configure gives $errors errors, not the one"
