#!/bin/sh
# Installing puts the stripped program, its manual and its licence in
# place, under a prefix and under a staging directory, and the installed
# program runs, under the emulator if one follows the program's file name.
# Usage: install_test.sh CMAKE BUILD NM PROGRAM MANUAL [EMULATOR...], where
# PROGRAM and MANUAL are the installed files' paths under the prefix.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/page_blanks.sh
. "$(dirname "$0")/../support/page_blanks.sh"
cmake=$1
build=$2
nm=$3
name=$4
manual_path=$5
shift 5
scratch=$(mktemp -d)
# The build tree's records of the test's installs go with its folders.
forget() {
	grep -l -F "$scratch" "$build"/install-records/*.txt 2>/dev/null | while IFS= read -r record; do rm -f "$record"; done
	rm -rf "$scratch"
}
trap forget EXIT

"$cmake" --install "$build" --strip --prefix "$scratch/prefix" >/dev/null
program=$scratch/prefix/$name
manual=$scratch/prefix/$manual_path
[ -x "$program" ] || fail "no program at $program"
[ -f "$manual" ] || fail "no manual page at $manual"
[ -f "$scratch/prefix/share/doc/wordpage/LICENSE" ] || fail "no licence"
# The documents are the users': the release history and, beside a manual
# page, their README, which says how to run the program, read its manual
# and remove it; never the developers' README.
doc=$scratch/prefix/share/doc/wordpage
[ -f "$doc/NEWS" ] || fail "no release history"
[ ! -e "$doc/README.md" ] || fail "the install holds the developers' README"
case $manual_path in
*.1)
	[ -f "$doc/README" ] || fail "no README for the program's users"
	for said in "man wordpage" "make uninstall" "apt remove wordpage" "rpm -e wordpage"; do
		joined "$doc/README" | grep -q -F "$said" || fail "the installed README does not say $said"
	done
	;;
esac
# find tests the mode where stat has no portable way to print it.
[ -n "$(find "$manual" -prune -perm 644)" ] || fail "manual page mode is not 644"
# A stripped program has no symbol table left to list.
if "$nm" "$program" 2>/dev/null | grep -q .; then
	fail "the installed program is not stripped"
fi

blanks=$(page_blanks "$scratch/page" "$@" "$program")
[ "$blanks" -eq 500 ] || fail "installed program printed $blanks blanks"

DESTDIR=$scratch/stage "$cmake" --install "$build" --prefix /opt/wordpage >/dev/null
[ -x "$scratch/stage/opt/wordpage/$name" ] || fail "DESTDIR was not honoured"
[ -f "$scratch/stage/opt/wordpage/$manual_path" ] || fail "DESTDIR was not honoured for the manual"
