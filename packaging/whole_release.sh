#!/bin/sh
# Checks that a release folder holds every file of the whole release, each listed in its SHA256SUMS, naming each one missing.
# Usage: packaging/whole_release.sh RELEASE VERSION, or --names VERSION to list the files
# The whole release is the files of packaging/README.md's hardening table,
# one row per preset that make package builds, the source archive and
# SHA256SUMS; make package leaves out a preset whose tools are missing, and
# the release it makes is then not whole.
set -eu
release=$1
version=$2
here=$(dirname "$0")
# shellcheck source=.ci/common.sh
. "$here/../.ci/common.sh"
# shellcheck disable=SC2016 # the backquotes are markdown's
files=$(sed -n '/^<!-- hardening table -->$/,/^<!-- end of the hardening table -->$/p' "$here/README.md" |
	grep '^| `' | cut -d '|' -f 2 | tr ',' '\n' | sed -n 's/^ *`\([^`]*\)` *$/\1/p')
[ -n "$files" ] || fail "$here/README.md has no hardening table to name the release's files"
if [ "$release" = --names ]; then
	printf "%s\n" "$files" "wordpage-$version.tar.gz"
	exit 0
fi
missing=""
unlisted=""
# shellcheck disable=SC2086 # one name a line, none with a blank
for name in $files "wordpage-$version.tar.gz" SHA256SUMS; do
	if [ ! -f "$release/$name" ]; then
		missing="$missing $name"
	elif [ "$name" != SHA256SUMS ] && ! grep -q " $name\$" "$release/SHA256SUMS" 2>/dev/null; then
		unlisted="$unlisted $name"
	fi
done
[ -z "$missing" ] || fail "$release is not the whole release: it lacks$missing"
[ -z "$unlisted" ] || fail "$release/SHA256SUMS does not list$unlisted"
echo "$release holds every file of the release, each in SHA256SUMS"
