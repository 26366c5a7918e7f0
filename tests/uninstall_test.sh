#!/bin/sh
# make install into a staging folder and make uninstall after it leave the
# folder as it was: every file and every directory that the install made
# is gone, and whatever else was there, or came there since, stays.  An
# uninstall under another DESTDIR, or none, removes nothing, anywhere, says
# so and names what removes the install; run again, it says that nothing
# from the tree is installed.  Neither is a failure.  Each destination keeps a record of its own, so that
# an install into a stage leaves the record of another one whole.  An
# uninstall that cannot remove a file fails, naming it, its reason and who
# should run it, and its record keeps every file still there; one that
# cannot write the record removes nothing, and says so once; one without
# any record says so, and names what a default install puts in place.
# make echoes no recipe and names no folder it enters.
# Usage: uninstall_test.sh CASE MAKE SOURCE BUILD
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../support/need.sh"
sandboxed=$(cd "$(dirname "$0")/../support" && pwd)/sandboxed.sh
skip_status=77
case=$1
make_program=$2
source=$3
build=$4
scratch=$(mktemp -d)
# The records of the test's installs go with its folders, whatever the end.
forget() {
	grep -l -F "$scratch" "$build"/install-records/*.txt 2>/dev/null | while IFS= read -r record; do rm -f "$record"; done
	rm -rf "$scratch"
}
trap forget EXIT
stage=$scratch/stage
expected=$scratch/expected
mkdir "$stage"

tree() { (cd "$1" && find . | LC_ALL=C sort); }
# The project's make, on the build tree under test, as a user runs it in
# the source folder; the make running the tests hands on nothing of its own,
# and what it and the uninstall say is read in the C locale, uncoloured.
# make_folder and install_tree are the source folder and the build tree,
# but where another user must read them.
make_folder=$source
install_tree=$build
project_make() {
	(cd "$make_folder" && plainly "$sandboxed" without-make -- \
		"$make_program" INSTALL_BUILT= INSTALL_TREE="$install_tree" PREFIX=/usr/local "$@")
}
# Runs make uninstall under DESTDIR, its output in the file named, where
# neither a recipe nor a folder entered may show.
uninstall() {
	uninstall_status=0
	DESTDIR=$1 project_make uninstall >"$2" 2>&1 || uninstall_status=$?
	if grep -e 'cmake -D' -e 'Entering directory' "$2"; then
		fail "make echoed its recipe or the folder it entered"
	fi
	return "$uninstall_status"
}
install() {
	DESTDIR=$stage project_make install >"$scratch/installed" 2>&1 || fail_log=$scratch/installed fail "make install failed"
	[ -f "$stage/usr/local/share/doc/wordpage/LICENSE" ] || fail "the install put no licence in place"
}
records=$build/install-records
# The record of the install into the stage: the one whose DESTDIR it is.
record_of() { grep -l -x -F "destdir=$1" "$records"/*.txt 2>/dev/null | head -n 1; }
# The files of an install, as its record names them, one a line.
recorded_files() { sed -n 's/^file=//p' "$(record_of "$stage")" | LC_ALL=C sort; }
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
		need_mount_namespace "a scratch /usr/local"
		WORDPAGE_IN_NAMESPACE=yes exec unshare --mount --propagation private "$0" "$@"
	fi
	mount -t tmpfs wordpage-test /usr/local
	mkdir -p /usr/local/bin /usr/local/share/man
	uninstall_destdir=""
	;;
uninstalled-twice | staged-then-other | read-only | other-user | unwritable-record | no-record)
	# Handled below.
	;;
*) fail "no such case: $case" ;;
esac

if [ "$case" = no-record ]; then
	# The files the message names are those a default install puts in place.
	install
	recorded_files | sed "s,^,$stage," >"$scratch/installed-files"
	(cd "$source" && DESTDIR="$stage" plainly "$sandboxed" without-make -- \
		"$make_program" INSTALL_TREE="$scratch/no-build" PREFIX=/usr/local uninstall) >"$scratch/said" 2>&1 &&
		fail_log=$scratch/said fail "make uninstall without a record succeeded"
	fail_log=$scratch/said
	joined "$scratch/said" | grep -q "$scratch/no-build/install-records does not exist" ||
		fail "the uninstall does not say that the record is missing"
	joined "$scratch/said" | grep -q "make clean removes the records" || fail "the uninstall does not name make clean"
	while IFS= read -r file; do
		grep -q "^ *$file\$" "$scratch/said" || fail "the uninstall does not name $file"
	done <"$scratch/installed-files"
	[ "$(grep -c "^ *$stage/" "$scratch/said")" -eq "$(wc -l <"$scratch/installed-files")" ] ||
		fail "the uninstall names other files than the install puts in place"
	uninstall "$stage" "$scratch/said" || fail "the uninstall after the install failed"
	exit 0
fi

if [ "$case" = uninstalled-twice ] || [ "$case" = staged-then-other ]; then
	cp -R "$stage" "$expected"
	if [ "$case" = staged-then-other ]; then
		# Two destinations, as a real install and then a staged one: each
		# uninstall removes its own, and the other's record stays whole.
		other=$scratch/other
		mkdir "$other"
		DESTDIR=$other project_make install >"$scratch/installed" 2>&1 ||
			fail_log=$scratch/installed fail "make install into $other failed"
		install
		uninstall "$other" "$scratch/said" || fail_log=$scratch/said fail "the uninstall of $other failed"
		[ -z "$(find "$other" ! -type d)" ] || fail "the uninstall of $other left files in it"
		recorded_files >"$scratch/files"
		[ -s "$scratch/files" ] || fail "the uninstall of $other lost the record of the install into $stage"
		while IFS= read -r file; do
			[ -e "$stage$file" ] || fail "the uninstall of $other removed $stage$file"
		done <"$scratch/files"
		# Again, with the stage still installed: nothing to remove, and the
		# stage named.
		uninstall "$other" "$scratch/said" || fail_log=$scratch/said fail "the second uninstall of $other failed"
		fail_log=$scratch/said
		joined "$scratch/said" | grep -q "Nothing from this build tree is installed under DESTDIR='$other'" ||
			fail "the second uninstall of $other does not say that nothing is installed there"
		joined "$scratch/said" | grep -q "make uninstall DESTDIR='$stage' PREFIX='/usr/local'" ||
			fail "the second uninstall of $other does not name the install still in place"
		fail_log=""
	else
		install
	fi
	uninstall "$stage" "$scratch/said" || fail_log=$scratch/said fail "make uninstall failed"
	tree "$expected" >"$scratch/expected.txt"
	tree "$stage" >"$scratch/left.txt"
	cmp -s "$scratch/expected.txt" "$scratch/left.txt" || fail "the uninstall left files in $stage"
	# Again: nothing from this tree is installed there, which is no fault.
	uninstall "$stage" "$scratch/said" || fail_log=$scratch/said fail "the second make uninstall failed"
	fail_log=$scratch/said
	joined "$scratch/said" | grep -q "Nothing from this build tree is installed" ||
		fail "the second uninstall does not say that nothing from this tree is installed"
	grep -q -e 'Removed: ' -e 'by hand' "$scratch/said" && fail "the second uninstall speaks of files to remove"
	exit 0
fi

# Copies the Makefile, the uninstall script and the install's record where
# another user may read them: the source folder and the build tree that
# the other user's make is given.
copy_for_other_user() {
	chmod 755 "$scratch"
	mkdir -p "$scratch/source/cmake" "$scratch/tree/install-records"
	cp "$source/Makefile" "$scratch/source/"
	cp "$source/cmake/uninstall.cmake" "$scratch/source/cmake/"
	cp "$(record_of "$stage")" "$scratch/tree/install-records/"
}

if [ "$case" = unwritable-record ]; then
	# The install is root's, and so is its record, which another user reads
	# and may not write: that user's uninstall removes nothing, and says so
	# in one message.
	need_other_user "the uninstall"
	install
	copy_for_other_user
	chmod -R a+rX "$scratch/tree"
	cp -R "$stage" "$expected"
	status=0
	DESTDIR=$stage "$sandboxed" without-make -- "$sandboxed" as-nobody -- \
		"$make_program" -C "$scratch/source" --no-print-directory INSTALL_TREE="$scratch/tree" uninstall \
		>"$scratch/said" 2>&1 || status=$?
	fail_log=$scratch/said
	[ "$status" -ne 0 ] || fail "the uninstall that could not write its record succeeded"
	[ "$(grep -c 'CMake Error' "$scratch/said")" -eq 1 ] || fail "the uninstall gives more than one error"
	joined "$scratch/said" | grep -q "cannot write $scratch/tree/install-records/.* nothing was removed" ||
		fail "the uninstall does not say that it cannot write its record and removed nothing"
	joined "$scratch/said" | grep -q "Run the uninstall as the user who installed" ||
		fail "the uninstall does not say who should run it"
	tree "$expected" >"$scratch/expected.txt"
	tree "$stage" >"$scratch/left.txt"
	cmp -s "$scratch/expected.txt" "$scratch/left.txt" || fail "the uninstall that removed nothing changed $stage"
	exit 0
fi

if [ "$case" = read-only ] || [ "$case" = other-user ]; then
	# The files cannot be removed where their folder is read-only, nor by a
	# user who did not install them.
	if [ "$case" = read-only ]; then
		# A read-only mount stands for a folder the user cannot write.
		need_mount_namespace "a read-only folder"
		reason="Read-only file system"
		set -- "$sandboxed" read-only "$stage/usr/local" --
	else
		need_other_user "the uninstall"
		reason="Permission denied"
		set -- "$sandboxed" as-nobody --
	fi
	cp -R "$stage" "$expected"
	install
	if [ "$case" = other-user ]; then
		# The other user owns a build tree of the install's record, as the
		# owner of a tree that root installed from does, and reads the
		# Makefile and the uninstall script, copied where it may; the install
		# is root's.
		copy_for_other_user
		chown -R 65534:65534 "$scratch/tree"
		make_folder=$scratch/source
		install_tree=$scratch/tree
		records=$install_tree/install-records
	fi
	recorded_files >"$scratch/files-before"
	status=0
	plainly DESTDIR="$stage" "$sandboxed" without-make -- "$@" "$make_program" -C "$make_folder" \
		--no-print-directory INSTALL_TREE="$install_tree" uninstall >"$scratch/said" 2>&1 || status=$?
	fail_log=$scratch/said
	[ "$status" -ne 0 ] || fail "the uninstall that removed nothing succeeded"
	while IFS= read -r file; do
		[ -e "$stage$file" ] || fail "$stage$file is gone from a read-only folder"
		grep -q "^ *$stage$file: $reason\$" "$scratch/said" ||
			fail "the uninstall does not name $stage$file and why it stays"
	done <"$scratch/files-before"
	grep -q -e 'Removed: ' "$scratch/said" && fail "the uninstall says it removed what it did not"
	joined "$scratch/said" | grep -q "Run the uninstall as the user who installed them" ||
		fail "the uninstall does not say who should run it"
	[ -n "$(record_of "$stage")" ] || fail "the uninstall lost its record"
	recorded_files | cmp -s - "$scratch/files-before" || fail "the record lost files that are still installed"
	# The right user's uninstall, which this one now is, removes them all.
	uninstall "$stage" "$scratch/said" || fail "the second uninstall failed"
	fail_log=""
	tree "$expected" >"$scratch/expected.txt"
	tree "$stage" >"$scratch/left.txt"
	cmp -s "$scratch/expected.txt" "$scratch/left.txt" || fail "the second uninstall left files"
	exit 0
fi

cp -R "$stage" "$expected"
meanwhile "$expected"
while [ "$installs" -gt 0 ]; do
	install
	installs=$((installs - 1))
done
meanwhile "$stage"
if [ "$uninstall_destdir" = "$stage" ]; then
	uninstall "$stage" "$scratch/said" || fail_log=$scratch/said fail "make uninstall failed"
else
	# Neither the stage nor the folder the uninstall is pointed at changes,
	# and the uninstall, which has nothing to remove there, says so and
	# names the DESTDIR to give.
	rm -rf "$expected"
	cp -R "$stage" "$expected"
	other=${uninstall_destdir}/usr/local
	tree "$other" >"$scratch/other-before.txt"
	uninstall "$uninstall_destdir" "$scratch/said" ||
		fail_log=$scratch/said fail "the uninstall under DESTDIR '$uninstall_destdir', with nothing to remove, failed"
	joined "$scratch/said" | grep -q "Nothing from this build tree is installed under DESTDIR='$uninstall_destdir'" ||
		{ cat "$scratch/said"; fail "the uninstall did not say that nothing is installed there"; }
	joined "$scratch/said" | grep -q "make uninstall DESTDIR='$stage' PREFIX='/usr/local'" ||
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
