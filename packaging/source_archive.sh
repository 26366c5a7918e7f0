#!/bin/sh
# Packs the source tree into the release's source archive, the same byte for byte from build to build.
# Usage: packaging/source_archive.sh SOURCE ARCHIVE TOP_FOLDER TIME [GENERATED]
# The files are those git tracks where the source is a git work tree, else
# every file but the build folder's, as in an unpacked source archive.
# The files of the folder GENERATED, made by the build, such as the RPM
# build recipe, are added at their paths inside it, in place of any
# unpacked ones of the same names.
# Names are sorted, every time is TIME, owner and group are 0, and the
# modes are the usual ones whatever the builder's umask.
set -eu
source=$1
archive=$2
top=$3
time=$4
generated=${5:-}
if [ -z "$time" ]; then
	echo "the source archive takes its time from SOURCE_DATE_EPOCH, or from NEWS through its Debian form and"
	echo "dpkg-parsechangelog, which is not installed: install the Debian package dpkg-dev"
	exit 1
fi
list=$(mktemp)
made=$(mktemp)
trap 'rm -f "$list" "$made"' EXIT
if [ -n "$generated" ]; then
	(cd "$generated" && find . -type f -print0 | sed -z 's,^\./,,' | LC_ALL=C sort -z) >"$made"
fi
cd "$source"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
	git ls-files -z >"$list"
else
	find . -path ./build -prune -o -type f -print0 | sed -z 's,^\./,,' | LC_ALL=C sort -z |
		LC_ALL=C comm -z -23 - "$made" >"$list"
fi
LC_ALL=C tar --format=gnu --sort=name --mtime="@$time" --owner=0 --group=0 --numeric-owner \
	--mode=u+w,go-w,a+rX --transform="s,^,$top/," --null -T "$list" ${generated:+-C "$generated" -T "$made"} -cf - | gzip -9 -n >"$archive"
