#!/bin/sh
# Checks the built manual page: "content" that it states the version, has
# every section a reader looks for and no unfilled placeholder, as has no
# page that README.md says to read with man -l; "groff" and "mandoc" that the
# checker named finds nothing to warn of.  An empty checker path means it is not
# installed, and the check is skipped.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
skip_status=77
check=$1
manual=$2
tool=${3-}

case $check in
content)
	version=$tool
	placeholder='@[A-Za-z_][A-Za-z0-9_]*@'
	! grep -n "$placeholder" "$manual" || { echo "$manual holds an unfilled placeholder"; exit 1; }
	# A page under build/ is the one checked here, as its build made it.
	source=$(dirname "$0")/..
	pages=$(tr -s ' \n' '  ' <"$source/README.md" | grep -o 'man -l [^` )]*' | cut -c 8-)
	for page in $pages; do
		case $page in
		build/*/wordpage.1) ;;
		*)
			[ -f "$source/$page" ] || { echo "README.md says to read $page, which is not there"; exit 1; }
			! grep -n "$placeholder" "$source/$page" ||
				{ echo "README.md says to read $page, which holds an unfilled placeholder"; exit 1; }
			;;
		esac
	done
	grep -q "^\.TH WORDPAGE 1 [0-9-]* \"wordpage $version\"" "$manual" ||
		{ echo "the title line does not state version $version"; exit 1; }
	for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES NOTES "SEE ALSO" AUTHORS; do
		grep -q "^\.SH \"*$section\"*\$" "$manual" || { echo "no $section section"; exit 1; }
	done
	grep -q "ISC licence" "$manual" || { echo "the licence is not named"; exit 1; }
	exit 0
	;;
groff) set -- -man -ww -z "$manual" ;;
mandoc) set -- -Tlint -Wall "$manual" ;;
*) echo "unknown check $check"; exit 2 ;;
esac
case $check in groff) package=groff-base ;; *) package=$check ;; esac
[ -n "$tool" ] || skip "$check is not installed: install the Debian package $package"
warnings=$("$tool" "$@" 2>&1) || true
if [ -n "$warnings" ]; then
	printf '%s\n' "$warnings"
	exit 1
fi
