#!/bin/sh
# Checks the release's RPM package: rpmlint finds only what packaging/rpmlintrc explains; it needs the C library, holds the licence, the manual and the Debian package's program, and its changelog is NEWS's, as is the recipe's in the source archive.
# Usage: packaging/checks/rpm.sh RELEASE VERSION
# Needs: rpmlint=rpmlint rpm=rpm rpm2cpio=rpm cpio=cpio dpkg-deb=dpkg
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 2
release=$1
version=$2
rpmlintrc=$(dirname "$0")/../rpmlintrc
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rpm=$(ls "$release"/wordpage-"$version"-*.rpm)
rpmlint -r "$rpmlintrc" --ignore-unused-rpmlintrc "$rpm" | tee "$scratch/rpmlint"
if grep -E ': [EW]: ' "$scratch/rpmlint"; then
	fail "rpmlint finds more in $rpm than packaging/rpmlintrc explains, above"
fi
rpm -qp --requires "$rpm" | grep -q '^libc\.so\.6' || fail "$rpm does not need the C library"
rpm -qp --queryformat '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" >"$scratch/rpm-files"
fail_log=$scratch/rpm-files
grep -q '^l /usr/share/licenses/wordpage/LICENSE$' "$scratch/rpm-files" || fail "$rpm holds no licence"
grep -q ' /usr/share/man/man1/wordpage.1.gz$' "$scratch/rpm-files" || fail "$rpm holds no manual"
if grep -q ' /usr/share/man/man1$' "$scratch/rpm-files"; then
	fail "the RPM package owns the manual's directory"
fi
fail_log=""
# The RPM package is made from the same build as the Debian one.
mkdir "$scratch/rpm"
rpm2cpio "$rpm" | (cd "$scratch/rpm" && cpio --quiet -idm)
dpkg-deb -x "$release/wordpage_${version}_$(dpkg --print-architecture).deb" "$scratch/deb"
cmp "$scratch/rpm/usr/bin/wordpage" "$scratch/deb/usr/bin/wordpage" ||
	fail "the programs of the RPM and the Debian package differ"
echo "$rpm passes rpmlint and holds the licence, the manual and the program"

# The RPM package's changelog is NEWS's, in rpm's form, the same as that of
# the RPM build recipe that the source archive carries.
rpm -qp --changelog "$rpm" >"$scratch/rpm-changelog"
fail_log=$scratch/rpm-changelog
head -n 1 "$scratch/rpm-changelog" |
	grep -q "^\* [A-Z][a-z][a-z] [A-Z][a-z][a-z] [0-9]* [0-9]* wordpage maintainers <[^>]*> - $version-1\$" ||
	fail "the RPM package's changelog is not the project's"
if grep -q 'CPack' "$scratch/rpm-changelog"; then
	fail "the RPM package's changelog is CPack's placeholder"
fi
tar -xzOf "$release/wordpage-$version.tar.gz" "wordpage-$version/packaging/wordpage.spec" |
	sed -n '/^%changelog$/,$p' | sed 1d >"$scratch/recipe-changelog"
sed '${/^$/d;}' "$scratch/rpm-changelog" | diff - "$scratch/recipe-changelog" ||
	fail "the RPM build recipe's changelog is not the RPM package's"
echo "the RPM package's changelog is NEWS's, as is the RPM build recipe's"
