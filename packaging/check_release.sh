#!/bin/sh
# Checks that a release folder holds every file of the whole release, each listed in its SHA256SUMS, naming each one missing.
# Usage: packaging/check_release.sh RELEASE VERSION
# make package writes the release's table of files, release-files.md, with
# a row for each file it made and for each preset it skipped because a tool
# was missing; a release is whole when no preset was skipped, every file of
# the table is there and SHA256SUMS lists it, and the source archive is
# among them.
set -eu
release=$1
version=$2
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
table=$release/release-files.md
[ -f "$table" ] || fail "$release is not the whole release: it lacks release-files.md, which make package writes"
# shellcheck disable=SC2016 # the backquotes are markdown's
files=$(sed -n 's/^| `\([^`]*\)` | [0-9]* | .*/\1/p' "$table")
# shellcheck disable=SC2016 # the backquotes are markdown's
skipped=$(sed -n 's/^| none | 0 | `\([^`]*\)`, skipped: \(.*\) |$/\1 (\2)/p' "$table")
missing=""
unlisted=""
# shellcheck disable=SC2086 # one name a line, none with a blank
for name in $files "wordpage-$version.tar.gz" SHA256SUMS; do
	if [ ! -f "$release/$name" ]; then
		case " $missing " in *" $name "*) ;; *) missing="$missing $name" ;; esac
	elif [ "$name" != SHA256SUMS ] && ! grep -q " $name\$" "$release/SHA256SUMS" 2>/dev/null; then
		unlisted="$unlisted $name"
	fi
done
[ -z "$skipped" ] || fail "$release is not the whole release: it lacks the files of the presets that make package skipped: $skipped"
[ -z "$missing" ] || fail "$release is not the whole release: it lacks$missing"
[ -z "$unlisted" ] || fail "$release/SHA256SUMS does not list$unlisted"
echo "$release holds every file of the release, each in SHA256SUMS"
