#!/bin/sh
# A release folder that lacks any file of the whole release, whose
# SHA256SUMS does not list it, or that make package made without a preset,
# fails the check of make package-check, which names what it lacks; the
# whole release passes it.
# Usage: check_release_test.sh SOURCE VERSION
set -eu
source=$1
version=$2
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail_log=$scratch/output
check() { "$source/packaging/check_release.sh" "$scratch/release" "$version" >"$scratch/output" 2>&1; }

# A small release as make package lays one out: two packages, the source
# archive, their table and their checksums.
mkdir "$scratch/release"
names="wordpage_${version}_amd64.deb wordpage-$version-windows-x86_64.zip wordpage-$version.tar.gz"
{
	echo '| file | bytes | made by |'
	echo '|---|---|---|'
	for name in $names; do
		echo "$name" >"$scratch/release/$name"
		echo "| \`$name\` | $(wc -c <"$scratch/release/$name" | tr -d ' ') | \`package\` |"
	done
} >"$scratch/table"
cp "$scratch/table" "$scratch/release/release-files.md"
# shellcheck disable=SC2086 # the names split into words
(cd "$scratch/release" && sha256sum -- $names >SHA256SUMS)
check || fail "the whole release failed the check"

# Each file taken away, or left out of SHA256SUMS, in turn.
for name in $names; do
	mv "$scratch/release/$name" "$scratch/taken"
	if check; then fail "a release without $name passed"; fi
	grep -q "lacks.* $name\\( \\|\$\\)" "$scratch/output" || fail "the check does not name $name"
	mv "$scratch/taken" "$scratch/release/$name"
	cp "$scratch/release/SHA256SUMS" "$scratch/sums"
	grep -v " $name\$" "$scratch/sums" >"$scratch/release/SHA256SUMS"
	if check; then fail "a release whose SHA256SUMS lacks $name passed"; fi
	grep -q "does not list $name" "$scratch/output" || fail "the check does not name $name as unlisted"
	mv "$scratch/sums" "$scratch/release/SHA256SUMS"
done
for name in SHA256SUMS release-files.md; do
	mv "$scratch/release/$name" "$scratch/taken"
	if check; then fail "a release without $name passed"; fi
	grep -q "lacks.* $name" "$scratch/output" || fail "the check does not name $name"
	mv "$scratch/taken" "$scratch/release/$name"
done

# A preset that make package skipped, its files never made.
# shellcheck disable=SC2016 # the backquotes are markdown's
echo '| none | 0 | `i686-linux`, skipped: i686-linux-gnu-g++ is not installed: install the Debian package g++-i686-linux-gnu |' \
	>>"$scratch/release/release-files.md"
if check; then fail "a release that make package made without a preset passed"; fi
grep -q "lacks the files of the presets that make package skipped: i686-linux (.*g++-i686-linux-gnu)" \
	"$scratch/output" || fail "the check does not name the skipped preset and its package"
