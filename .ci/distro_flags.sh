#!/bin/sh
# Builds and tests the program as distributions build their packages: a
# plain configure, with no preset, given the distribution's compiler and
# linker flags, its build type and warnings as errors, then every test;
# program.NeedsOnlyTheCLibrary among them checks the libraries the program
# needs.  Debian's flag set comes from dpkg-buildflags with all its
# hardening, Fedora's is written here as its build macros give it, link-time
# optimisation included, and both are also tried with the C++ library's
# assertions, which GCC 15 and later turn on in any unoptimised build.
# Every build runs, and the run fails at the end if any of them failed.
# Usage: .ci/distro_flags.sh [NAME...]   (each build goes into build/distro-NAME)
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=support/report.sh
. support/report.sh
# shellcheck source=support/need.sh
. support/need.sh
[ $# -gt 0 ] || set -- debian debian-assertions fedora unoptimised-assertions

fedora_cxxflags="-O2 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall
	-Werror=format-security -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS
	-fstack-protector-strong -m64 -mtune=generic -fasynchronous-unwind-tables
	-fstack-clash-protection -fcf-protection"
fedora_ldflags="-Wl,-z,relro -Wl,--as-needed -Wl,-z,now"

debian_flags() {
	DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}

failed=""
for name in "$@"; do
	case $name in
	debian | debian-assertions)
		need dpkg-buildflags dpkg-dev
		type=None
		cxxflags="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)"
		ldflags=$(debian_flags LDFLAGS)
		[ "$name" = debian ] || cxxflags="$cxxflags -D_GLIBCXX_ASSERTIONS"
		;;
	fedora)
		type=None
		cxxflags=$fedora_cxxflags
		ldflags=$fedora_ldflags
		;;
	unoptimised-assertions)
		type=Debug
		cxxflags=-D_GLIBCXX_ASSERTIONS
		ldflags=""
		;;
	*)
		echo "no flag set named $name: debian, debian-assertions, fedora or unoptimised-assertions" >&2
		exit 2
		;;
	esac
	# The flags are one line, as a distribution's build passes them.
	cxxflags=$(printf '%s\n' "$cxxflags" | tr -s ' \t\n' '   ')
	printf '\n=== %s: CMAKE_BUILD_TYPE=%s\n    CXXFLAGS=%s\n    LDFLAGS=%s\n' "$name" "$type" "$cxxflags" "$ldflags"
	if ! { cmake -S . -B "build/distro-$name" -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_FLAGS="$cxxflags" \
		-DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DWORDPAGE_WARNINGS_AS_ERRORS=ON &&
		cmake --build "build/distro-$name" &&
		ctest --test-dir "build/distro-$name" --output-on-failure --no-tests=error; }; then
		failed="$failed $name"
	fi
done
if [ -n "$failed" ]; then
	echo "failed with the flags of:$failed"
	exit 1
fi
