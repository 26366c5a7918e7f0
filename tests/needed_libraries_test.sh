#!/bin/sh
# A dynamically linked program needs the C library and nothing else: not
# the C++ run-time library, nor the one that unwinds its exceptions.
set -eu
objdump=$1
program=$2
needed=$("$objdump" -p "$program" | awk '$1 == "NEEDED" { print $2 }')
others=$(printf '%s\n' "$needed" | grep -v '^libc\.so' || true)
if [ -n "$others" ]; then
	echo "$program needs more than the C library:"
	printf '%s\n' "$others"
	exit 1
fi
printf '%s\n' "$needed" | grep -q '^libc\.so' || { echo "$program needs no C library: static?"; exit 1; }
