#!/bin/sh
# The checks of the release that make package makes, one packaging/checks script each, every one of which runs alone too.
# Usage: packaging/check.sh   (what make package-check runs)
# The release in build/release-files is made with a stray archive in a
# package tree, which it leaves out; it is whole, its sums right, and the
# same byte for byte when built from two other clones; the package build
# takes a distribution's flags; the Debian package passes lintian, the RPM
# package rpmlint, with the project's own changelog; every archive holds
# what it should; the release's tables state what it holds and what the
# programs have; the source archive builds the RPM packages by
# rpmbuild -ta, the same as make package's, and the Debian ones by
# dpkg-buildpackage in clean Debian 13 and unstable systems; a release that
# fails leaves the last one whole; and without what it needs, the build
# stops and names it, all at once in make package.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=support/report.sh
. support/report.sh
# shellcheck source=support/need.sh
. support/need.sh
# The checks' headings count the seconds from here.
export started
checks=packaging/checks
# Every tool the checks run, each named in its check, before any runs.
# shellcheck disable=SC2046 # the pairs split into words
need_all $(sed -n 's/^# Needs: //p' $checks/*.sh | tr ' ' '\n' | sort -u)
release=build/release-files

step "packages"
$checks/stray.sh
# The version of the release, read once, from the build that made it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package-trees/package/CMakeCache.txt)
[ -n "$version" ] || fail "build/package-trees/package/CMakeCache.txt names no version"
packaging/check_release.sh "$release" "$version"
(cd "$release" && sha256sum --check SHA256SUMS)
step "packages, built twice, are the same"
$checks/reproducible.sh "$version"
step "package build with a distribution's flags"
$checks/distribution_flags.sh
step "the Debian package"
$checks/deb.sh "$release" "$version"
step "the RPM package"
$checks/rpm.sh "$release" "$version"
step "the archives"
$checks/archives.sh "$release" "$version"

step "the tables of the release"
# The trees that packed files, as make package left them.
trees=""
for tree in build/package-trees/*/; do
	ls "$tree"package-files-*.txt >/dev/null 2>&1 && trees="$trees ${tree%/}"
done
# shellcheck disable=SC2086 # the trees are split into words
$checks/tables.sh "$release" "$version" $trees

step "the source archive builds the RPM packages by rpmbuild -ta, the same as make package's"
$checks/rpmbuild.sh "$release" "$version"
# A Debian maintainer's build from the source archive, in clean systems of
# Debian 13 and unstable, where uploads go, whose lintian and
# hardening-check check the release's Debian package too.
for suite in trixie sid; do
	step "the source archive builds the Debian packages by dpkg-buildpackage in Debian $suite"
	packaging/debian_package.sh "$release/wordpage-$version.tar.gz" "$suite" \
		"$release/wordpage_${version}_$(dpkg --print-architecture).deb"
done

step "a release that fails leaves the last one"
$checks/failed_release.sh "$release"
$checks/without_tools.sh "$version"
step "all package checks passed"
