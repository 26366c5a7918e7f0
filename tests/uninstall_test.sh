#!/bin/sh
# An install into a staging folder and the uninstall after it leave the
# folder as it was: every file and every directory that the install made
# is gone, and whatever else was there, or came there since, stays.  An
# uninstall under another DESTDIR, or none, removes nothing, anywhere.
# Usage: uninstall_test.sh CASE CMAKE BUILD UNINSTALL_SCRIPT
set -eu
# shellcheck source=.ci/common.sh
. "$(dirname "$0")/../.ci/common.sh"
skip_status=77
case=$1
cmake=$2
build=$3
uninstall=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/stage
expected=$scratch/expected
mkdir "$stage"

tree() { (cd "$1" && find . | LC_ALL=C sort); }
install() {
	DESTDIR=$stage "$cmake" --install "$build" --prefix /usr/local >/dev/null
	[ -f "$stage/usr/local/share/doc/wordpage/LICENSE" ] || fail "the install put no licence in place"
}
# What else comes into the folder while the program is installed.
meanwhile() { :; }

installs=1
# The DESTDIR the uninstall is given; any but the install's is refused.
uninstall_destdir=$stage
case $case in
empty-folder) ;;
beside-other-files)
	# A directory that held something else, and one that was empty.
	mkdir -p "$stage/usr/local/bin" "$stage/usr/local/share/man/man1"
	echo other >"$stage/usr/local/bin/other"
	;;
folders-partly-there)
	mkdir -p "$stage/usr/local/share/man" "$stage/usr/local/share/doc"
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
other-destdir)
	uninstall_destdir=$scratch/elsewhere
	mkdir -p "$uninstall_destdir/usr/local/share/man/man1"
	;;
no-destdir)
	# The system's /usr/local, with the empty folders Debian ships, is a
	# scratch one in a mount namespace of the test's own.
	if [ "${WORDPAGE_IN_NAMESPACE:-}" != yes ]; then
		command -v mount >/dev/null 2>&1 ||
			skip "mount, which gives the test a scratch /usr/local, is not installed: install the Debian package mount"
		why=$(unshare --mount --propagation private true 2>&1) ||
			skip "a mount namespace hides the system's /usr/local, and unshare --mount failed: $why"
		WORDPAGE_IN_NAMESPACE=yes exec unshare --mount --propagation private "$0" "$@"
	fi
	mount -t tmpfs wordpage-test /usr/local
	mkdir -p /usr/local/bin /usr/local/share/man
	uninstall_destdir=""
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
if [ "$uninstall_destdir" = "$stage" ]; then
	DESTDIR=$stage "$cmake" -DRECORD="$build/install_record.txt" -P "$uninstall" >/dev/null
else
	# Neither the stage nor the folder the uninstall is pointed at changes,
	# and the uninstall names the DESTDIR to give.
	rm -rf "$expected"
	cp -R "$stage" "$expected"
	other=${uninstall_destdir}/usr/local
	tree "$other" >"$scratch/other-before.txt"
	if DESTDIR=$uninstall_destdir "$cmake" -DRECORD="$build/install_record.txt" -P "$uninstall" \
		>"$scratch/said" 2>&1; then
		fail "the uninstall under DESTDIR '$uninstall_destdir' succeeded"
	fi
	joined "$scratch/said" | grep -q "Give DESTDIR='$stage'" ||
		{ cat "$scratch/said"; fail "the uninstall did not name the DESTDIR to give"; }
	tree "$other" >"$scratch/other-after.txt"
	if ! cmp -s "$scratch/other-before.txt" "$scratch/other-after.txt"; then
		echo "the uninstall under DESTDIR '$uninstall_destdir' changed $other:"
		diff "$scratch/other-before.txt" "$scratch/other-after.txt" || true
		exit 1
	fi
fi
tree "$expected" >"$scratch/expected.txt"
tree "$stage" >"$scratch/left.txt"
if ! cmp -s "$scratch/expected.txt" "$scratch/left.txt"; then
	echo "the staging folder is not as it should be:"
	diff "$scratch/expected.txt" "$scratch/left.txt" || true
	exit 1
fi
