#!/bin/sh
# Installing puts the program and its manual page in place, under a prefix
# and under a staging directory, and the installed program runs.
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "$*"; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
program=$scratch/prefix/bin/wordpage
manual=$scratch/prefix/share/man/man1/wordpage.1
[ -x "$program" ] || fail "no program at $program"
[ -f "$manual" ] || fail "no manual page at $manual"
[ "$(stat -c %a "$manual")" = 644 ] || fail "manual page mode is $(stat -c %a "$manual")"

blanks=$("$program" </dev/null | tr -cd ' ' | wc -c)
[ "$blanks" -eq 500 ] || fail "installed program printed $blanks blanks"

DESTDIR=$scratch/stage cmake --install "$build" --prefix /opt/wordpage >/dev/null
[ -x "$scratch/stage/opt/wordpage/bin/wordpage" ] || fail "DESTDIR was not honoured"
[ -f "$scratch/stage/opt/wordpage/share/man/man1/wordpage.1" ] || fail "DESTDIR was not honoured for the manual"
