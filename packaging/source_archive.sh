#!/bin/sh
# Packs the source tree into the release's source archive, the same byte for byte from build to build.
# Usage: packaging/source_archive.sh SOURCE ARCHIVE TOP_FOLDER TIME
# The files are those git tracks where the source is a git work tree, and
# those listed in .source-files in an unpacked source archive, which
# carries that list of its own files, itself included: never a file the
# project does not hold.  Anywhere else the archive is not made.  Names
# are sorted, every time is TIME, owner and group are 0, and the modes are
# the usual ones whatever the builder's umask.
set -eu
source=$1
archive=$2
top=$3
time=$4
list_name=.source-files
if [ -z "$time" ]; then
	echo "the source archive takes its time from SOURCE_DATE_EPOCH, or from packaging/changelog through"
	echo "dpkg-parsechangelog, which is not installed: install the Debian package dpkg-dev"
	exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$source"
if [ -e .git ]; then
	command -v git >/dev/null 2>&1 ||
		{ echo "$source is a git work tree, whose files git lists: install the Debian package git"; exit 1; }
	[ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ] ||
		{ echo "$source is not the top of its git work tree"; exit 1; }
	mkdir "$scratch/list"
	{ git ls-files; echo "$list_name"; } | LC_ALL=C sort >"$scratch/list/$list_name"
	list=$scratch/list/$list_name
elif [ -f "$list_name" ]; then
	list=$(pwd -P)/$list_name
else
	echo "$source is neither a git work tree nor an unpacked source archive, which lists its files in"
	echo "$list_name: the source archive is made from a clone (install the Debian package git)"
	exit 1
fi
while IFS= read -r name; do
	[ "$name" = "$list_name" ] || [ -f "$name" ] || { echo "$source lacks $name, which $list_name lists"; exit 1; }
done <"$list"
# The files in name order, then the list, last, from where it was made.
grep -v -x -F "$list_name" "$list" | tr '\n' '\0' >"$scratch/names"
pack() {
	LC_ALL=C tar --format=gnu --sort=name --mtime="@$time" --owner=0 --group=0 --numeric-owner \
		--mode=u+w,go-w,a+rX --transform="s,^,$top/," "$@"
}
pack --null -T "$scratch/names" -cf "$scratch/archive.tar"
pack -C "$(dirname "$list")" -rf "$scratch/archive.tar" "$list_name"
gzip -9 -n <"$scratch/archive.tar" >"$archive"
