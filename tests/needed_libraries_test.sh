#!/bin/sh
# A dynamically linked program needs the C library and nothing else: not
# the C++ run-time library, nor the one that unwinds its exceptions.  The C
# library is glibc's libc.so.6 or musl's libc.musl-<arch>.so.1.  A static
# program needs no shared library at all, nor the dynamic loader.  One
# built on musl carries nothing of glibc either: not its start files, which
# alone give a program the note of the kernel version glibc needs.
# Usage: needed_libraries_test.sh OBJDUMP PROGRAM static|dynamic [musl]
set -eu
objdump=$1
program=$2
linked=$3
c_library=${4:-}
if [ "$c_library" = musl ] && "$objdump" -h "$program" | grep -q '[.]note[.]ABI-tag'; then
	echo "$program, built on musl, carries glibc's start files"
	exit 1
fi
headers=$("$objdump" -p "$program")
needed=$(printf '%s\n' "$headers" | awk '$1 == "NEEDED" { print $2 }')
c_library_name='^libc\.(so\.|musl-[a-z0-9_]+\.so\.)[0-9]+$'
if [ "$linked" = static ]; then
	[ -z "$needed" ] || { echo "the static $program needs shared libraries:"; printf '%s\n' "$needed"; exit 1; }
	if printf '%s\n' "$headers" | grep -q '^ *INTERP '; then
		echo "the static $program asks for the dynamic loader"
		exit 1
	fi
	exit 0
fi
others=$(printf '%s\n' "$needed" | grep -Ev "$c_library_name" || true)
if [ -n "$others" ]; then
	echo "$program needs more than the C library:"
	printf '%s\n' "$others"
	exit 1
fi
printf '%s\n' "$needed" | grep -Eq "$c_library_name" || { echo "$program needs no C library: static?"; exit 1; }
