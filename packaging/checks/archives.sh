#!/bin/sh
# Checks the release's archives: each holds the program, the manual, the licence and a README for its users; the x86-64 Linux one a static program that prints a page, the Windows one the manual as HTML.
# Usage: packaging/checks/archives.sh RELEASE VERSION
# Needs: unzip=unzip file=file
# On Windows the README and the licence are .txt.  The README says how to
# run the program, where its manual is, and that removing the folder
# removes it.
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
for archive in "$release"/wordpage-"$version"-linux-*.tar.gz "$release"/wordpage-"$version"-win64.zip; do
	[ -f "$archive" ] || fail "no archive $archive"
	top=$(basename "$archive" .tar.gz)
	top=${top%.zip}
	case $archive in
	*.zip)
		unzip -Z1 "$archive" >"$scratch/list"
		unzip -p "$archive" "$top/README.txt" >"$scratch/readme" || true
		manual=share/doc/wordpage/wordpage.html run='bin\wordpage.exe' manual_named='share\doc\wordpage\wordpage.html'
		text=.txt removal='Delete this folder'
		;;
	*)
		tar -tzf "$archive" >"$scratch/list"
		tar -xzOf "$archive" "$top/README" >"$scratch/readme" || true
		manual=share/man/man1/wordpage.1 run=bin/wordpage manual_named=$manual text="" removal='Remove this folder'
		;;
	esac
	for file in 'bin/wordpage\(\.exe\)\{0,1\}' "$manual" "README$text" "LICENSE$text"; do
		grep -q "^$top/$file\$" "$scratch/list" || fail "$archive lacks $file"
	done
	if grep -q 'README\.md$' "$scratch/list"; then fail "$archive holds the developers' README"; fi
	for said in "$run" "$manual_named" "$removal"; do
		grep -q -F "$said" "$scratch/readme" || fail "$archive's README does not say $said"
	done
	echo "$archive holds the program, the manual, the licence and a README for its users"
done

# The archive for any x86-64 Linux holds the static musl program.
top=wordpage-${version}-linux-x86_64
tar -xzf "$release/$top.tar.gz" -C "$scratch"
file "$scratch/$top/bin/wordpage" | grep -q 'statically linked' ||
	fail "the program in $top.tar.gz is not static"
blanks=$(page_blanks "$scratch/page" "$scratch/$top/bin/wordpage")
[ "$blanks" -eq 500 ] || fail "the program in $top.tar.gz wrote $blanks blanks, not a page's 500"
echo "$top.tar.gz holds a static program that prints a page"

# The manual as HTML repeats byte for byte (the check of reproducible.sh
# compares the zip archives of two builds).
zip=$release/wordpage-$version-win64.zip
unzip -p "$zip" "wordpage-$version-win64/share/doc/wordpage/wordpage.html" >"$scratch/manual.html" || true
grep -q '<title>WORDPAGE(1)</title>' "$scratch/manual.html" || fail "$zip holds no HTML manual"
echo "$zip holds the manual as HTML"
