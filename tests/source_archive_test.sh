#!/bin/sh
# The source archive holds the project's files and nothing else: from a git
# work tree its tracked files, from an unpacked source archive exactly the
# files that archive held, the same byte for byte; anywhere else it is not
# made, and git is named.  An untracked file is never packed.
# Usage: source_archive_test.sh CASE SOURCE   (CASE: git-tree, unpacked-archive, neither)
set -eu
case_name=$1
source=$2
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/project_files.sh
. "$(dirname "$0")/../support/project_files.sh"
skip_status=77
command -v git >/dev/null 2>&1 || skip "git, which makes the work tree packed, is not installed: install the Debian package git"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail_log=$scratch/output

# A git work tree of the project's files, whether the source is one or an
# unpacked archive, with a file that git does not track.
tree=$scratch/tree
mkdir "$tree"
copy_project_files "$source" "$tree" "$scratch/files"
commit_work_tree "$tree" "$scratch/output" || fail "the work tree was not made"
echo "not the project's" >"$tree/secret.txt"
pack() { "$tree/packaging/source_archive.sh" "$1" "$2" wordpage-0 1000 >"$scratch/output" 2>&1; }
pack "$tree" "$scratch/from-git.tar.gz" || fail "the archive of the work tree was not made"
{ cat "$scratch/files"; echo .source-files; } | LC_ALL=C sort | sed 's,^,wordpage-0/,' >"$scratch/expected"
tar -tzf "$scratch/from-git.tar.gz" | LC_ALL=C sort >"$scratch/packed"
diff "$scratch/expected" "$scratch/packed" >"$scratch/output" ||
	fail "the archive of the work tree (>) does not hold its tracked files (<)"

case $case_name in
git-tree) ;;
unpacked-archive)
	tar -xzf "$scratch/from-git.tar.gz" -C "$scratch"
	echo "not the project's either" >"$scratch/wordpage-0/other-secret.txt"
	pack "$scratch/wordpage-0" "$scratch/from-archive.tar.gz" || fail "the archive of the unpacked archive was not made"
	cmp "$scratch/from-git.tar.gz" "$scratch/from-archive.tar.gz" >"$scratch/output" 2>&1 ||
		fail "the unpacked archive does not pack to the same archive"
	;;
neither)
	tar -xzf "$scratch/from-git.tar.gz" -C "$scratch"
	rm "$scratch/wordpage-0/.source-files"
	if pack "$scratch/wordpage-0" "$scratch/from-neither.tar.gz"; then
		fail "an archive was made from a folder that is neither a work tree nor an unpacked archive"
	fi
	joined "$scratch/output" | grep -q "install the Debian package git" || fail "git is not named"
	[ ! -e "$scratch/from-neither.tar.gz" ] || fail "an archive was left"
	;;
*) echo "no such case: $case_name"; exit 2 ;;
esac
