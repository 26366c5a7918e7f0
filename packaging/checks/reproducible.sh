#!/bin/sh
# Checks that the release, made by make package from two clones of this tree's commit, is whole and the same byte for byte.
# Usage: packaging/checks/reproducible.sh VERSION
# Needs: git=git
# The clones are in folders of different depths, built one after the other
# under different umasks and time zones; diffoscope, where installed,
# shows what differs.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 1
version=$1
cd "$(dirname "$0")/../.."
first=$(mktemp -d)
second=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$first" "$second" "$scratch"' EXIT
(umask 022 && git clone --quiet . "$first/wordpage" &&
	cd "$first/wordpage" && TZ=UTC0 make package </dev/null)
(umask 077 && git clone --quiet . "$second/in/another/folder/wordpage" &&
	cd "$second/in/another/folder/wordpage" && TZ=NPT-5:45 make package </dev/null)
first_release=$first/wordpage/build/release-files
second_release=$second/in/another/folder/wordpage/build/release-files
# A release that make package made without some preset's tools is not
# whole, and fails here, naming what it lacks.
packaging/check_release.sh "$first_release" "$version"
(cd "$first_release" && ls) >"$scratch/first"
(cd "$second_release" && ls) >"$scratch/second"
if ! cmp -s "$scratch/first" "$scratch/second"; then
	echo "the two builds made different files:"
	diff "$scratch/first" "$scratch/second" || true
	exit 1
fi
differ=""
while IFS= read -r name; do
	if cmp "$first_release/$name" "$second_release/$name"; then
		echo "same: $name"
	else
		differ="$differ $name"
		if command -v diffoscope >/dev/null 2>&1; then
			diffoscope "$first_release/$name" "$second_release/$name" || true
		fi
	fi
done <"$scratch/first"
[ -z "$differ" ] || fail "the two builds differ in:$differ"
