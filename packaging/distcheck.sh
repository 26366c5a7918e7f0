#!/bin/sh
# Checks the source archive as a user who downloads it meets it: unpacked in another folder, it builds, passes every test, and packs again to the same bytes.
# Usage: packaging/distcheck.sh ARCHIVE
# The unpacked tree is no git work tree: make test builds and tests it as
# the developer build does, and make dist packs it from the list of files
# that it carries, .source-files, which must give the archive it came from.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
sandboxed=$(cd "$(dirname "$0")/../support" && pwd)/sandboxed.sh
archive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$archive" .tar.gz)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar -xzf "$archive" -C "$scratch"
[ -d "$scratch/$name" ] || fail "$archive does not hold its files under $name/"
echo "unpacked $archive in $scratch/$name"
# Nothing of this make's settings reaches the make of the unpacked tree.
(cd "$scratch/$name" && "$sandboxed" without-make -- make test dist) ||
	fail "the unpacked $name does not build, pass every test and pack again"
again=$scratch/$name/build/dist/$name.tar.gz
cmp "$archive" "$again" || fail "packed again from its unpacked files, $name.tar.gz differs from $archive"
echo "$name.tar.gz builds, passes every test, and packs again to the same $(wc -c <"$archive" | tr -d ' ') bytes"
