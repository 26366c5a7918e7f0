#!/bin/sh
# Stops a build whose CMake is missing or older than its presets need,
# naming the version found, the one needed and where a newer one comes
# from: CMake before 3.19 knows no presets, and would only say that a folder
# named after the preset does not exist.
# Usage: cmake/require_cmake.sh NEEDED   (such as 3.22)
set -eu
needed=$1
if ! version=$(cmake --version 2>/dev/null); then
	echo "wordpage needs CMake $needed or later, and cmake does not run here: install the Debian package cmake" >&2
	exit 1
fi
found=$(printf '%s\n' "$version" | sed -n '1s/^cmake version \([^ ]*\).*/\1/p')
major_minor=$(printf '%s\n' "$found" | sed -n 's/^\([0-9][0-9]*\.[0-9][0-9]*\).*/\1/p')
if [ -n "$major_minor" ]; then
	major=${major_minor%%.*}
	minor=${major_minor#*.}
	if [ "$major" -gt "${needed%%.*}" ] ||
		{ [ "$major" -eq "${needed%%.*}" ] && [ "$minor" -ge "${needed#*.}" ]; }; then
		exit 0
	fi
fi
cat >&2 <<MESSAGE
wordpage needs CMake $needed or later, and this is CMake ${found:-of a version it does not tell}
($(command -v cmake)).  A newer one comes from Debian's or Ubuntu's backports
(apt-get install -t bullseye-backports cmake, say), from Kitware's APT
archive, or from pip install cmake.
MESSAGE
exit 1
