#!/bin/sh
# Fails where the version is written in any file but CMakeLists.txt, once, and the changelogs that record its release.
# Usage: tests/version_once_test.sh SOURCE VERSION
# The files are those git tracks in a git work tree, else those of the
# unpacked source archive, less build trees (any folder with a
# CMakeCache.txt) and the maintainer's copy of packaging/debian, debian/.
# The archive's RPM build recipe, packaging/wordpage.spec, is made by the
# build, with the version.
set -eu
cd "$1"
pattern="(^|[^0-9.])$(printf '%s\n' "$2" | sed 's/\./\\./g')([^0-9]|\$)"
files=$(mktemp)
trap 'rm -f "$files"' EXIT
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
	git ls-files -z >"$files"
else
	find . \( -name .git -o -name .pc -o -path ./debian -o -exec test -f {}/CMakeCache.txt \; \) -prune \
		-o -type f -print0 | sed -z 's,^\./,,' >"$files"
fi
status=0
while IFS= read -r found; do
	case $found in
	NEWS:* | packaging/debian/changelog:* | packaging/wordpage.spec:*) ;;
	CMakeLists.txt:*VERSION\ "$2") ;;
	*) echo "the version $2 is written in $found"; status=1 ;;
	esac
done <<END
$(xargs -0 grep -I -n -H -E "$pattern" <"$files" || true)
END
count=$(grep -c -E "$pattern" CMakeLists.txt || true)
if [ "$count" -ne 1 ]; then
	echo "CMakeLists.txt writes the version $2 $count times, not once"
	status=1
fi
[ "$status" -ne 0 ] || echo "the version $2 is written once, in CMakeLists.txt, and in the changelogs"
exit "$status"
