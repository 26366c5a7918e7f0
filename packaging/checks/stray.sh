#!/bin/sh
# Makes the release by make package into build/release-files, with a stray archive left in a package tree, and checks that the release leaves it out.
# Usage: packaging/checks/stray.sh
# What a build leaves in its tree, such as an archive of CPack's, is no
# part of the release.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 0
cd "$(dirname "$0")/../.."
mkdir -p build/package-trees/package
stray=build/package-trees/package/wordpage-stray-Source.tar.gz
trap 'rm -f "$stray"' EXIT
echo stray >"$stray"
make package </dev/null
[ ! -e "build/release-files/${stray##*/}" ] || fail "$stray, left in a build tree, entered the release"
echo "build/release-files leaves out $stray"
