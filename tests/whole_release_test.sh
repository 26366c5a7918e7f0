#!/bin/sh
# A release folder that lacks any file of the whole release, or whose
# SHA256SUMS does not list it, fails the check of make package-check, which
# names the file; the whole release passes it.
# Usage: whole_release_test.sh SOURCE VERSION
set -eu
source=$1
version=$2
# shellcheck source=.ci/common.sh
. "$(dirname "$0")/../.ci/common.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail_log=$scratch/output
check() { "$source/packaging/whole_release.sh" "$scratch/release" "$version" >"$scratch/output" 2>&1; }

# A release of empty files named as make package names them.
mkdir "$scratch/release"
"$source/packaging/whole_release.sh" --names "$version" >"$scratch/names"
[ "$(wc -l <"$scratch/names")" -ge 3 ] || fail "the hardening table names too few files"
while IFS= read -r name; do : >"$scratch/release/$name"; done <"$scratch/names"
(cd "$scratch/release" && sha256sum -- * >SHA256SUMS)
check || fail "the whole release failed the check"

# Each file taken away, or left out of SHA256SUMS, in turn.
while IFS= read -r name; do
	mv "$scratch/release/$name" "$scratch/taken"
	if check; then fail "a release without $name passed"; fi
	grep -q "lacks.* $name\\( \\|\$\\)" "$scratch/output" || fail "the check does not name $name"
	mv "$scratch/taken" "$scratch/release/$name"
	cp "$scratch/release/SHA256SUMS" "$scratch/sums"
	grep -v " $name\$" "$scratch/sums" >"$scratch/release/SHA256SUMS"
	if check; then fail "a release whose SHA256SUMS lacks $name passed"; fi
	grep -q "does not list $name" "$scratch/output" || fail "the check does not name $name as unlisted"
	mv "$scratch/sums" "$scratch/release/SHA256SUMS"
done <"$scratch/names"
mv "$scratch/release/SHA256SUMS" "$scratch/taken"
if check; then fail "a release without SHA256SUMS passed"; fi
grep -q "lacks.* SHA256SUMS" "$scratch/output" || fail "the check does not name SHA256SUMS"
