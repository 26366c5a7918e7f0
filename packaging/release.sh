#!/bin/sh
# Builds the packages of each preset named and gathers them, with their
# checksums, in one folder: the files a release offers for download.
# Usage: packaging/release.sh FOLDER PRESET...
# A preset the project does not have, or whose compiler is not installed,
# is skipped, saying so.  Where two presets make a file of the same name,
# such as two builds for one machine, the first one's is taken.
set -eu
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
	fi
fi

# A program named by its path must be there to run; a bare name, on the PATH.
installed() {
	case $1 in
	/*) [ -x "$1" ] ;;
	*) command -v "$1" >/dev/null 2>&1 ;;
	esac
}

presets=$(cmake --list-presets)
rm -rf "$folder"
mkdir -p "$folder"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

for preset; do
	if ! printf '%s\n' "$presets" | grep -q "^ *\"$preset\" "; then
		echo "skipped $preset: there is no such preset"
		continue
	fi
	build=build/$preset
	# A compiler that is missing stops the configure step, which names it;
	# one that has gone since an earlier configure is named in its cache.
	compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
	if [ -n "$compiler" ] && ! installed "$compiler"; then
		echo "skipped $preset: its compiler $compiler is not installed"
		continue
	fi
	if ! cmake --preset "$preset" >"$log" 2>&1; then
		compiler=$(awk '/The CMAKE_[A-Z]*_COMPILER:$/ { getline; getline; sub(/^ */, ""); print; exit }' "$log")
		if grep -q 'was not found in the PATH\|is not a full path to an existing compiler' "$log"; then
			echo "skipped $preset: its compiler $compiler is not installed"
			continue
		fi
		cat "$log"
		exit 1
	fi
	cat "$log"
	cmake --build "$build"
	rm -f "$build"/package-files-*.txt
	${as_root:+"$as_root"} cmake --build "$build" --target package
	for list in "$build"/package-files-*.txt; do
		while IFS= read -r name; do
			if [ -e "$folder/$name" ]; then
				echo "skipped $name of $preset: an earlier preset made it"
			else
				cp "$build/$name" "$folder/$name"
			fi
		done <"$list"
	done
done

cd "$folder"
set --
for name in *; do
	[ -e "$name" ] && set -- "$@" "$name"
done
if [ "$#" -eq 0 ]; then
	echo "no preset made a package"
	exit 1
fi
cmake -E sha256sum "$@" >SHA256SUMS
echo "$folder:"
cat SHA256SUMS
