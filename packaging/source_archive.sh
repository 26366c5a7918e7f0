#!/bin/sh
# Packs the source tree into the release's source archive, the same byte for byte from build to build.
# Usage: packaging/source_archive.sh SOURCE ARCHIVE TOP_FOLDER TIME [GENERATED]
# The files are those git tracks where the source is a git work tree, and
# those listed in .source-files in an unpacked source archive, which
# carries that list of its own files, itself included: never a file the
# project does not hold.  Anywhere else the archive is not made.
# The files of the folder GENERATED, made by the build, such as the RPM
# build recipe, are added at their paths inside it, in place of any
# unpacked ones of the same names, and the list names them too.
# Names are sorted, every time is TIME, owner and group are 0, and the
# modes are the usual ones whatever the builder's umask.
set -eu
source=$1
archive=$2
top=$3
time=$4
generated=${5:-}
list_name=.source-files
case $time in
'' | *[!0-9]*) echo "the time of the source archive is not a number of seconds: '$time'"; exit 1 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/made"
if [ -n "$generated" ]; then
	(cd "$generated" && find . -type f | sed 's,^\./,,' | LC_ALL=C sort) >"$scratch/made"
fi
cd "$source"
mkdir "$scratch/list"
list=$scratch/list/$list_name
if [ -e .git ]; then
	command -v git >/dev/null 2>&1 ||
		{ echo "$source is a git work tree, whose files git lists: install the Debian package git"; exit 1; }
	[ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ] ||
		{ echo "$source is not the top of its git work tree"; exit 1; }
	git ls-files >"$scratch/held"
elif [ -f "$list_name" ]; then
	cp "$list_name" "$scratch/held"
else
	echo "$source is neither a git work tree nor an unpacked source archive, which lists its files in"
	echo "$list_name: the source archive is made from a clone (install the Debian package git)"
	exit 1
fi
# The project's own files: those held, less the list itself and whatever
# the build makes anew.
grep -v -x -F "$list_name" "$scratch/held" | LC_ALL=C sort -u |
	LC_ALL=C comm -23 - "$scratch/made" >"$scratch/own"
while IFS= read -r name; do
	[ -f "$name" ] || { echo "$source lacks $name, which $list_name lists"; exit 1; }
done <"$scratch/own"
{ cat "$scratch/own" "$scratch/made"; echo "$list_name"; } | LC_ALL=C sort >"$list"
pack() {
	LC_ALL=C tar --format=gnu --sort=name --mtime="@$time" --owner=0 --group=0 --numeric-owner \
		--mode=u+w,go-w,a+rX --transform="s,^,$top/," "$@"
}
# The project's files in name order, then the build's, then the list, last.
tr '\n' '\0' <"$scratch/own" >"$scratch/names"
pack --null -T "$scratch/names" -cf "$scratch/archive.tar"
if [ -s "$scratch/made" ]; then
	tr '\n' '\0' <"$scratch/made" >"$scratch/made-names"
	pack -C "$generated" --null -T "$scratch/made-names" -rf "$scratch/archive.tar"
fi
pack -C "$(dirname "$list")" -rf "$scratch/archive.tar" "$list_name"
gzip -9 -n <"$scratch/archive.tar" >"$archive"
