#!/bin/sh
# A dynamically linked program needs the C library and nothing else: not
# the C++ run-time library, nor the one that unwinds its exceptions.  The C
# library is glibc's libc.so.6 or musl's libc.musl-<arch>.so.1.  A static
# program needs no shared library at all, nor the dynamic loader.
# Usage: needed_libraries_test.sh OBJDUMP PROGRAM static|dynamic
set -eu
objdump=$1
program=$2
linked=$3
headers=$("$objdump" -p "$program")
needed=$(printf '%s\n' "$headers" | awk '$1 == "NEEDED" { print $2 }')
c_library='^libc\.(so\.|musl-[a-z0-9_]+\.so\.)[0-9]+$'
if [ "$linked" = static ]; then
	[ -z "$needed" ] || { echo "the static $program needs shared libraries:"; printf '%s\n' "$needed"; exit 1; }
	if printf '%s\n' "$headers" | grep -q '^ *INTERP '; then
		echo "the static $program asks for the dynamic loader"
		exit 1
	fi
	exit 0
fi
others=$(printf '%s\n' "$needed" | grep -Ev "$c_library" || true)
if [ -n "$others" ]; then
	echo "$program needs more than the C library:"
	printf '%s\n' "$others"
	exit 1
fi
printf '%s\n' "$needed" | grep -Eq "$c_library" || { echo "$program needs no C library: static?"; exit 1; }
