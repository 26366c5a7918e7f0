#!/bin/sh
# Checks the build without what it may lack: without a tool the packages need it stops and names its Debian package, without the emulators it makes the archives, and without a cross compiler it makes the rest of the release, which is not whole.
# Usage: packaging/checks/without_tools.sh VERSION   (as root, after make package)
# Needs: i686-linux-gnu-g++=g++-i686-linux-gnu
# What is missing is hidden in a mount namespace of its own, which needs
# root; CPack runs in make package's tree, build/package-trees/package.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 1
version=$1
cd "$(dirname "$0")/../.."
need_mount_namespace "hiding a tool"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

step "packages without the tools they need"
for needed in dpkg-shlibdeps=dpkg-dev file=file rpmbuild=rpm; do
	tool=$(command -v "${needed%=*}")
	if support/sandboxed.sh hiding "$tool" -- sh -c 'cd build/package-trees/package && cpack' >"$scratch/cpack" 2>&1; then
		fail "CPack made the packages without $tool"
	fi
	# CMake wraps the message's lines.
	joined "$scratch/cpack" | grep -q "install the Debian package ${needed#*=}" ||
		fail_log=$scratch/cpack fail "without $tool, CPack does not name ${needed#*=}"
	echo "without $tool, CPack stops and names ${needed#*=}"
done
# make package names them all at once, before it builds anything.
fail_log=$scratch/make-package
if support/sandboxed.sh hiding "$(command -v dpkg-shlibdeps)" "$(command -v file)" "$(command -v rpmbuild)" -- make package \
	>"$scratch/make-package" 2>&1; then
	fail "make package made the packages without dpkg-shlibdeps, file and rpmbuild"
fi
for package in dpkg-dev file rpm; do
	joined "$scratch/make-package" | grep -q "not installed:.*(install the Debian package $package)" ||
		fail "make package does not name $package"
done
if grep -q "Built target\|CPack" "$scratch/make-package"; then
	fail "make package built before it named what is missing"
fi
fail_log=""
echo "without dpkg-shlibdeps, file and rpmbuild, make package names dpkg-dev, file and rpm at once"

# A package needs no emulator, no wine and no test program: with them
# hidden, fresh trees of a Linux cross build and of the Windows build make
# their archives, and hold no test.
step "packages without the emulators"
emulators=""
for emulator in qemu-i386 wine wine64 wineserver; do
	found=$(command -v "$emulator" || true)
	[ -z "$found" ] || emulators="$emulators $found"
done
# shellcheck disable=SC2086 # the paths split into words
WORDPAGE_PACKAGE_TREES=$scratch/trees support/sandboxed.sh hiding $emulators -- \
	packaging/release.sh "$scratch/without-emulators" i686-linux windows >"$scratch/without-emulators.log" 2>&1 ||
	fail_log=$scratch/without-emulators.log fail "the packages need what is hidden:$emulators"
tests=$(find "$scratch/trees" -name '*_test*' -type f)
[ -z "$tests" ] || fail "the package trees built test programs: $tests"
echo "without$emulators, the i686 and Windows archives are made, and no test program"

# Without a cross compiler, make package makes what it can, names the
# Debian package of the compiler it lacks, sums what it made and passes;
# the release it makes is not whole.
step "packages without a cross compiler"
compiler=$(readlink -f "$(command -v i686-linux-gnu-g++)")
# The trees are new ones: a tree of this one's reached by another path
# would keep that path in its cache, which a later configure here refuses.
WORDPAGE_PACKAGE_TREES=$scratch/partial-trees support/sandboxed.sh hiding "$compiler" -- \
	packaging/release.sh "$scratch/partial" package i686-linux >"$scratch/partial.log" 2>&1 ||
	fail_log=$scratch/partial.log fail "make package failed without the i686 cross compiler"
fail_log=$scratch/partial.log
grep -q '^skipped i686-linux: .*install the Debian package g++-i686-linux-gnu$' "$scratch/partial.log" ||
	fail "the release does not name the package of the i686 cross compiler"
for made in "$scratch/partial"/*; do
	case ${made##*/} in SHA256SUMS | *.md) ;; *) echo "${made##*/}" ;; esac
done >"$scratch/partial-made"
(cd "$scratch/partial" && sed 's/^[0-9a-f]*  //' SHA256SUMS) | diff "$scratch/partial-made" - ||
	fail "SHA256SUMS does not list what was made"
for name in "wordpage_${version}_$(dpkg --print-architecture).deb" "wordpage-$version.tar.gz"; do
	[ -f "$scratch/partial/$name" ] || fail "the release without the i686 cross compiler lacks $name"
done
packaging/check_release.sh "$scratch/partial" "$version" >"$scratch/partial-whole" 2>&1 &&
	fail "a release without the i686 archive passed as whole"
grep -q "lacks the files of the presets that make package skipped: i686-linux (" "$scratch/partial-whole" ||
	fail_log=$scratch/partial-whole fail "the check does not name the i686 preset"
echo "without i686-linux-gnu-g++, make package makes the rest and names g++-i686-linux-gnu"
