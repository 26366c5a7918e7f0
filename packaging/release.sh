#!/bin/sh
# Builds the packages of each preset named, and the source archive, and
# gathers them, with their checksums, in one folder: the files a release
# offers for download.
# Usage: packaging/release.sh FOLDER PRESET...
# Each preset builds its program alone, without tests, in a tree of its
# own, build/package-trees/PRESET (or PRESET under WORDPAGE_PACKAGE_TREES),
# beside the tested build/PRESET.  A preset
# the project does not have, or whose compiler or other tool is not
# installed, is skipped, naming the Debian package that builds it, and the
# release holds what the other presets made.  Each step's output goes to a log beside its tree, and is shown
# where the step fails.  The release is made in a new folder, which takes
# the place of FOLDER only once every file is made: a release that fails
# leaves the last one as it was.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
folder=$1
shift

# CPack writes some of a package's files itself, and the package keeps
# their modes, which would otherwise follow the builder's umask.
umask 022
# The checksums are listed in the same order in any locale.
LC_ALL=C
export LC_ALL

# CPack writes the builder's user and group into the tar and zip archives,
# where the Debian and RPM packages have root's; fakeroot gives them root's
# too.
as_root=""
if [ "$(id -u)" -ne 0 ]; then
	if command -v fakeroot >/dev/null 2>&1; then
		as_root=fakeroot
	else
		echo "fakeroot is not installed: the archives carry the user and group $(id -un):$(id -gn)"
		echo "(install the Debian package fakeroot for root's)"
	fi
fi

# A program named by its path must be there to run; a bare name, on the PATH.
installed() {
	case $1 in
	/*) [ -x "$1" ] ;;
	*) command -v "$1" >/dev/null 2>&1 ;;
	esac
}

# Runs a step with its output in the log LOG, which is shown if it fails.
quietly() {
	log=$1
	shift
	"$@" >"$log" 2>&1 || fail_log=$log fail "failed: $*; its output follows, and is in $log"
}

# The size of a file, in bytes, as wc counts them on every system.
size() { wc -c <"$1" | tr -d ' '; }

presets=$(cmake --list-presets)
trees=${WORDPAGE_PACKAGE_TREES:-build/package-trees}
mkdir -p "$(dirname "$folder")" "$trees"
new=$(mktemp -d "$folder.new.XXXXXX")
chmod 755 "$new"
source_made=""
made_trees=""
: >"$new.files"
trap 'rm -rf "$new" "$new.files"' EXIT
skipped=""
# Skips the preset named first, saying why.
# The release's table of files keeps a row for it, so that a check of the
# release can tell that it is not whole.
skip_preset() {
	echo "skipped $1: $2"
	skipped="$skipped
  $1: $2"
	echo "| none | 0 | \`$1\`, skipped: $2 |" >>"$new.files"
}

for preset; do
	if ! printf '%s\n' "$presets" | grep -q "^ *\"$preset\" "; then
		skip_preset "$preset" "there is no such preset"
		continue
	fi
	build=$trees/$preset
	# A tool that is missing stops the configure step, which names its
	# Debian package; a compiler that has gone since an earlier configure
	# is in its cache, which is then made afresh, so that it is named too.
	compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
	if [ -n "$compiler" ] && ! installed "$compiler"; then
		rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
	fi
	mkdir -p "$build"
	if ! cmake --preset "$preset" -B "$build" -DBUILD_TESTING=OFF -DWORDPAGE_BENCH=OFF \
		>"$build/configure.log" 2>&1; then
		missing=$(joined "$build/configure.log" |
			sed -n 's/.*(message): *\(.*install the Debian package [^ ,]*[^ ,.]\).*/\1/p')
		if [ -n "$missing" ]; then
			skip_preset "$preset" "$missing"
			continue
		fi
		compiler=$(awk '/The CMAKE_[A-Z]*_COMPILER:$/ { getline; getline; sub(/^ */, ""); print; exit }' \
			"$build/configure.log")
		if grep -q 'was not found in the PATH\|is not a full path to an existing compiler' \
			"$build/configure.log"; then
			skip_preset "$preset" "its compiler $compiler is not installed"
			continue
		fi
		fail_log=$build/configure.log fail "failed: the configure of $preset; its output follows, and is in $build/configure.log"
	fi
	quietly "$build/build.log" cmake --build "$build"
	rm -f "$build"/package-files-*.txt
	quietly "$build/package.log" ${as_root:+"$as_root"} cmake --build "$build" --target package
	for list in "$build"/package-files-*.txt; do
		while IFS= read -r name; do
			[ ! -e "$new/$name" ] || fail "failed: $preset makes $name, which an earlier preset made"
			cp "$build/$name" "$new/$name"
			echo "$preset $name $(size "$new/$name") bytes"
			echo "| \`$name\` | $(size "$new/$name") | \`$preset\` |" >>"$new.files"
			made_trees="$made_trees $build"
		done <"$list"
	done
	# Every tree packs the same source; the first one's is taken, by the one
	# name the target writes, so that nothing else a build leaves in its
	# tree enters the release.
	if [ -z "$source_made" ]; then
		version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
		name=wordpage-$version.tar.gz
		rm -f "$build/$name"
		quietly "$build/source.log" cmake --build "$build" --target source_archive
		cp "$build/$name" "$new/$name"
		echo "source $name $(size "$new/$name") bytes"
		echo "| \`$name\` | $(size "$new/$name") | the source of \`$preset\` |" >>"$new.files"
		source_made=yes
	fi
done

cd "$new"
set --
for name in *; do
	[ -s "$name" ] && set -- "$@" "$name"
done
[ "$#" -gt 0 ] || fail "no preset made a package; skipped:$skipped"
cmake -E sha256sum "$@" >SHA256SUMS
sha256sum --check --quiet SHA256SUMS
cd - >/dev/null
# Beside the checksums, the tables of the release: each file, its size and
# the preset that made it, and what hardening each program has, as its
# tree shows it.
{
	echo '| file | bytes | made by |'
	echo '|---|---|---|'
	cat "$new.files"
} >"$new/release-files.md"
# shellcheck disable=SC2046,SC2086 # the trees are split into words
"$(dirname "$0")/hardening.sh" $(printf '%s\n' $made_trees | awk '!seen[$0]++') >"$new/hardening.md"
rm -rf "$folder.old"
if [ -e "$folder" ]; then
	mv "$folder" "$folder.old"
fi
mv "$new" "$folder"
rm -rf "$folder.old"
echo "$folder: $# files and SHA256SUMS"
if [ -n "$skipped" ]; then
	echo "The release lacks the files of the presets skipped:$skipped"
fi
