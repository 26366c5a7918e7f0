#!/bin/sh
# Checks the release's Debian package: lintian passes it, it holds the manual, the copyright, the changelog and the users' README, depends on the C library alone and prints a page.
# Usage: packaging/checks/deb.sh RELEASE VERSION
# Needs: lintian=lintian dpkg-deb=dpkg
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
# shellcheck source=support/page_blanks.sh
. "$(dirname "$0")/../../support/page_blanks.sh"
begin_check "$#" -eq 2
release=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$release/wordpage_${version}_$(dpkg --print-architecture).deb
lintian --fail-on error,warning "$deb"
dpkg-deb -x "$deb" "$scratch/deb"
for file in usr/share/man/man1/wordpage.1.gz usr/share/doc/wordpage/copyright usr/share/doc/wordpage/changelog.gz; do
	[ -f "$scratch/deb/$file" ] || fail "$deb lacks /$file"
done
# The README is the users', as in every install.
grep -q -F "man wordpage" "$scratch/deb/usr/share/doc/wordpage/README" ||
	fail "$deb holds no README for its users"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
*,*) fail "the package depends on more than the C library: $depends" ;;
libc6*) ;;
*) fail "the package does not depend on the C library: $depends" ;;
esac
blanks=$(page_blanks "$scratch/page" "$scratch/deb/usr/bin/wordpage")
[ "$blanks" -eq 500 ] || fail "the program of $deb wrote $blanks blanks, not a page's 500"
echo "$deb passes lintian, unpacks and prints a page"
