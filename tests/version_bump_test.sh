#!/bin/sh
# A version bump in its one home, CMakeLists.txt's version and a new entry at the top of NEWS, makes a source archive and a Debian source package that dpkg-source -b accepts, and a manual of the new entry's date.
# Usage: version_bump_test.sh SOURCE VERSION CMAKE COMPILER
# The project's files are copied into a git work tree of their own, where
# the version is bumped; the source package is made as packaging/README.md
# says a maintainer makes it, from the source archive that the build makes.
set -eu
source=$1
version=$2
cmake=$3
compiler=$4
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/project_files.sh
. "$(dirname "$0")/../support/project_files.sh"
skip_status=77
command -v git >/dev/null 2>&1 || skip "git, which lists the files the source archive packs, is not installed: install the Debian package git"
command -v dpkg-source >/dev/null 2>&1 || skip "dpkg-source, which makes the Debian source package, is not installed: install the Debian package dpkg-dev"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail_log=$scratch/output

tree=$scratch/tree
mkdir "$tree"
copy_project_files "$source" "$tree" "$scratch/files"

# The next version, its last number one more, released the next day.
bumped=${version%.*}.$((${version##*.} + 1))
sed "s/^\(	VERSION \)$version\$/\1$bumped/" "$tree/CMakeLists.txt" >"$scratch/CMakeLists.txt"
cp "$scratch/CMakeLists.txt" "$tree/CMakeLists.txt"
grep -q "^	VERSION $bumped\$" "$tree/CMakeLists.txt" || fail "CMakeLists.txt declares no version $version"
awk -v entry="wordpage $bumped (Thu, 24 Dec 2026 12:00:00 +0000)" '
	!done && /^wordpage / { print entry; print ""; print "  * A release of nothing new."; print ""; done = 1 }
	{ print }' "$tree/NEWS" >"$scratch/NEWS"
cp "$scratch/NEWS" "$tree/NEWS"
commit_work_tree "$tree" "$scratch/output" || fail "the work tree was not made"

"$cmake" -S "$tree" -B "$scratch/build" -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF \
	-DWORDPAGE_BENCH=OFF >"$scratch/output" 2>&1 || fail "the bumped tree does not configure"
"$cmake" --build "$scratch/build" --target source_archive >"$scratch/output" 2>&1 ||
	fail "the bumped tree makes no source archive"
grep -q "^\.TH WORDPAGE 1 2026-12-24 \"wordpage $bumped\"" "$scratch/build/wordpage.1" ||
	fail "the manual does not state the new version and date: $(grep '^\.TH' "$scratch/build/wordpage.1")"

package=$scratch/package
mkdir "$package"
tar -xzf "$scratch/build/wordpage-$bumped.tar.gz" -C "$package"
mv "$scratch/build/wordpage-$bumped.tar.gz" "$package/wordpage_$bumped.orig.tar.gz"
(cd "$package/wordpage-$bumped" && cp -r packaging/debian debian)
(cd "$package" && dpkg-source -b "wordpage-$bumped") >"$scratch/output" 2>&1 ||
	fail "dpkg-source -b refuses the bumped source:"
grep -q "^Version: $bumped-1\$" "$package/wordpage_$bumped-1.dsc" ||
	fail "the source package is not of version $bumped-1: $(grep '^Version' "$package/wordpage_$bumped-1.dsc")"
echo "the version $bumped, bumped in CMakeLists.txt and NEWS, makes the source package wordpage_$bumped-1 and its manual"
