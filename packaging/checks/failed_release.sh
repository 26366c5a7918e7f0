#!/bin/sh
# Checks that a release that fails on the way, here where rpmbuild fails as a broken or missing tool would, leaves the last one whole.
# Usage: packaging/checks/failed_release.sh RELEASE
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 1
release=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
listing() { (cd "$release" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
listing >"$scratch/release-before"
mkdir "$scratch/broken"
printf '#!/bin/sh\nexit 1\n' >"$scratch/broken/rpmbuild"
chmod +x "$scratch/broken/rpmbuild"
if PATH=$scratch/broken:$PATH packaging/release.sh "$release" package >"$scratch/release" 2>&1; then
	fail "the release was made with a broken rpmbuild"
fi
listing | diff "$scratch/release-before" - || fail "the failed release changed $release"
(cd "$release" && sha256sum --quiet --check SHA256SUMS)
echo "the failed release left $release as it was"
