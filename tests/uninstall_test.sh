#!/bin/sh
# An install into a staging folder and the uninstall after it leave the
# folder as it was: every file and every directory that the install made
# is gone, and whatever else was there, or came there since, stays.
# Usage: uninstall_test.sh CASE CMAKE BUILD UNINSTALL_SCRIPT
set -eu
case=$1
cmake=$2
build=$3
uninstall=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/stage
expected=$scratch/expected
mkdir "$stage"

fail() { echo "$*"; exit 1; }
tree() { (cd "$1" && find . | LC_ALL=C sort); }
install() {
	DESTDIR=$stage "$cmake" --install "$build" --prefix /usr/local >/dev/null
	[ -f "$stage/usr/local/share/man/man1/wordpage.1" ] || fail "the install put no manual page in place"
}
# What else comes into the folder while the program is installed.
meanwhile() { :; }

installs=1
case $case in
empty-folder) ;;
beside-other-files)
	# A directory that held something else, and one that was empty.
	mkdir -p "$stage/usr/local/bin" "$stage/usr/local/share/man/man1"
	echo other >"$stage/usr/local/bin/other"
	;;
installed-twice)
	installs=2
	;;
file-added-since)
	meanwhile() {
		mkdir -p "$1/usr/local/share/doc"
		echo other >"$1/usr/local/share/doc/other"
	}
	;;
*) fail "no such case: $case" ;;
esac

cp -R "$stage" "$expected"
meanwhile "$expected"
while [ "$installs" -gt 0 ]; do
	install
	installs=$((installs - 1))
done
meanwhile "$stage"
DESTDIR=$stage "$cmake" -DMANIFEST="$build/install_manifest.txt" -P "$uninstall" >/dev/null
tree "$expected" >"$scratch/expected.txt"
tree "$stage" >"$scratch/left.txt"
if ! cmp -s "$scratch/expected.txt" "$scratch/left.txt"; then
	echo "the staging folder is not as it should be:"
	diff "$scratch/expected.txt" "$scratch/left.txt" || true
	exit 1
fi
