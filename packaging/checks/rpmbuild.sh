#!/bin/sh
# Checks the release's source archive: it holds the tracked files and what the build makes of them, and rpmbuild -ta builds from it, every test run, the RPM package of make package but for the program's bytes.
# Usage: packaging/checks/rpmbuild.sh RELEASE VERSION
# Needs: git=git rpmbuild=rpm rpmlint=rpmlint rpm=rpm rpm2cpio=rpm cpio=cpio file=file hardening-check=devscripts
# The source archive holds, under one folder, the tracked files, the RPM
# build recipe and the Debian source package's changelog made from them,
# and the list of its files.  rpmbuild -ta builds the source and binary RPM
# packages from it, every test run in %check, with the archive's recipe,
# which rpmlint finds fault with only as packaging/rpmlintrc explains.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 2
release=$(cd "$1" && pwd)
version=$2
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source=$release/wordpage-$version.tar.gz
tar -tzf "$source" | grep -v "^wordpage-$version/" && fail "$source has files outside its folder"
{ git ls-files; echo packaging/wordpage.spec; echo packaging/debian/changelog; echo .source-files; } |
	sed "s,^,wordpage-$version/," |
	LC_ALL=C sort >"$scratch/tracked"
tar -tzf "$source" | LC_ALL=C sort | diff "$scratch/tracked" - ||
	fail "$source does not hold the tracked files, the RPM build recipe and the Debian changelog"
# Debian's rpm database knows none of the build's dependencies.
nodeps=""
[ -f /etc/debian_version ] && nodeps=--nodeps
rpmbuild -ta $nodeps --define "_topdir $scratch/rpmbuild" \
	--define "_smp_mflags -j${CMAKE_BUILD_PARALLEL_LEVEL:-2}" "$source" >"$scratch/rpmbuild.log" 2>&1 ||
	fail_log=$scratch/rpmbuild.log fail "rpmbuild -ta $source failed"
grep -q '100% tests passed' "$scratch/rpmbuild.log" ||
	fail_log=$scratch/rpmbuild.log fail "rpmbuild ran no tests"
built=$(ls "$scratch"/rpmbuild/RPMS/*/wordpage-"$version"-1*.rpm)
ls "$scratch"/rpmbuild/SRPMS/wordpage-"$version"-1*.src.rpm >/dev/null
tar -xzf "$source" -C "$scratch" "wordpage-$version/packaging/wordpage.spec"
rpmlint -r packaging/rpmlintrc --ignore-unused-rpmlintrc "$scratch/wordpage-$version/packaging/wordpage.spec" \
	"$scratch"/rpmbuild/SRPMS/*.rpm "$built" | tee "$scratch/rpmlint"
if grep -E ': [EW]: ' "$scratch/rpmlint"; then
	fail "rpmlint finds more in the RPM build recipe and its packages than packaging/rpmlintrc explains, above"
fi
# The program is stripped and hardened, the documents in a folder of the
# package's own.
mkdir "$scratch/built-rpm"
rpm2cpio "$built" | (cd "$scratch/built-rpm" && cpio --quiet -idm)
file "$scratch/built-rpm/usr/bin/wordpage" | grep -q ', stripped' || fail "$built's program is not stripped"
hardening-check --nocfprotection "$scratch/built-rpm/usr/bin/wordpage"
rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "$built" | grep -q '^d.* /usr/share/doc/wordpage' ||
	fail "$built does not own its doc folder"
echo "rpmbuild -ta $source builds $(basename "$built") and its source package, every test passed"

# The two RPM packages of one name and version, make package's and
# rpmbuild -ta's, hold the same files in the same places, with the same
# modes, owners, flags and times, and the same header and changelog; only
# the program's bytes differ, built with other flags.
rpm=$(ls "$release"/wordpage-"$version"-*.rpm)
header='Name %{NAME}\nVersion %{VERSION}\nRelease %{RELEASE}\nEpoch %{EPOCH}\nSummary %{SUMMARY}\nLicense %{LICENSE}\nGroup %{GROUP}\nURL %{URL}\nVendor %{VENDOR}\nPackager %{PACKAGER}\nDistribution %{DISTRIBUTION}\nArch %{ARCH}\nOS %{OS}\nBuild host %{BUILDHOST}\nBuild time %{BUILDTIME}\nSource %{SOURCERPM}\nDescription %{DESCRIPTION}\n'
files='[%{FILENAMES} %{FILEMODES:octal} %{FILEUSERNAME} %{FILEGROUPNAME} %{FILEFLAGS:fflags} %{FILEMTIMES} %{FILELINKTOS}\n]'
# Every field, file and relation of a package, one a line.
described() {
	rpm -qp --queryformat "$header$files" "$1"
	rpm -qp --requires --provides --changelog "$1"
}
described "$rpm" >"$scratch/make-package-rpm"
described "$built" >"$scratch/rpmbuild-rpm"
diff "$scratch/make-package-rpm" "$scratch/rpmbuild-rpm" || fail "$rpm and $built differ, above"
echo "$(basename "$rpm") of make package and of rpmbuild -ta hold the same files, with the same header"
