#!/bin/sh
# The manual page renders without a single warning.
set -eu
manual=$1
if ! command -v groff >/dev/null 2>&1; then
	echo "groff is not installed"
	exit 77
fi
warnings=$(groff -man -ww -z "$manual" 2>&1)
if [ -n "$warnings" ]; then
	printf '%s\n' "$warnings"
	exit 1
fi
# Every section a reader looks for is there.
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES NOTES; do
	grep -q "^\.SH \"*$section\"*\$" "$manual" || { echo "no $section section"; exit 1; }
done
