#!/bin/sh
# The checks of the release that make package makes: built twice, from two
# clones, it is the same byte for byte; the package build takes a
# distribution's flags; the Debian package passes lintian, the RPM package
# rpmlint, with the project's own changelog; every archive holds what it
# should, the Windows one its manual as HTML; the release's hardening table
# states what the built programs have, as hardening-check reads them too;
# the source archive builds the source and binary RPM packages by
# rpmbuild -ta, the same as make package's, and the Debian ones by
# dpkg-buildpackage in clean Debian 13 and unstable systems, every test
# run, whose lintian and hardening-check pass them and make package's; a
# release that fails leaves the last one whole; and without a tool the
# packages need, the build stops and names it, all at once in make package.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=support/report.sh
. support/report.sh
# shellcheck source=support/need.sh
. support/need.sh
# shellcheck source=support/page_blanks.sh
. support/page_blanks.sh
# Every tool the checks run, named with its Debian package before any runs.
need_all git=git lintian=lintian rpmlint=rpmlint unzip=unzip cpio=cpio rpm2cpio=rpm rpmbuild=rpm \
	hardening-check=devscripts dpkg-buildflags=dpkg-dev dpkg-deb=dpkg file=file \
	i686-linux-gnu-g++=g++-i686-linux-gnu

# Two clones in folders of different depths, built one after the other
# under different umasks and time zones, must make the same files, byte for
# byte; diffoscope, where installed, shows what differs.
step "packages, built twice, are the same"
first=$(mktemp -d)
second=$(mktemp -d)
unpacked=$(mktemp -d)
trap 'rm -rf "$first" "$second" "$unpacked"' EXIT
(umask 022 && git clone --quiet . "$first/wordpage" &&
	cd "$first/wordpage" && TZ=UTC0 make package </dev/null)
(umask 077 && git clone --quiet . "$second/in/another/folder/wordpage" &&
	cd "$second/in/another/folder/wordpage" && TZ=NPT-5:45 make package </dev/null)
first_release=$first/wordpage/build/release-files
second_release=$second/in/another/folder/wordpage/build/release-files
# A release that make package made without some preset's tools is not
# whole, and fails here, naming what it lacks.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/wordpage/build/package-trees/package/CMakeCache.txt")
packaging/check_release.sh "$first_release" "$version"
(cd "$first_release" && ls) >"$unpacked/first"
(cd "$second_release" && ls) >"$unpacked/second"
if ! cmp -s "$unpacked/first" "$unpacked/second"; then
	echo "the two builds made different files:"
	diff "$unpacked/first" "$unpacked/second" || true
	exit 1
fi
differ=""
while IFS= read -r name; do
	if cmp "$first_release/$name" "$second_release/$name"; then
		echo "same: $name"
	else
		differ="$differ $name"
		if command -v diffoscope >/dev/null 2>&1; then
			diffoscope "$first_release/$name" "$second_release/$name" || true
		fi
	fi
done <"$unpacked/first"
[ -z "$differ" ] || { echo "the two builds differ in:$differ"; exit 1; }

# A distribution's own flags, with their own level of _FORTIFY_SOURCE, must
# build with the package's hardening, warnings as errors: Debian's, and
# those of distributions that set the level through -Wp.
step "package build with a distribution's flags"
for distribution in debian wp; do
	case $distribution in
	debian) flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" ;;
	wp) flags="-O2 -Wp,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS -fstack-protector-strong" ;;
	esac
	cmake --preset package -B "$unpacked/flags-$distribution" -DCMAKE_CXX_FLAGS="$flags" \
		-DWORDPAGE_WARNINGS_AS_ERRORS=ON >/dev/null
	cmake --build "$unpacked/flags-$distribution" --parallel --target wordpage
done

step "packages"
# What a build leaves in its tree, such as an archive of CPack's, is no
# part of the release.
mkdir -p build/package-trees/package
stray=build/package-trees/package/wordpage-stray-Source.tar.gz
echo stray >"$stray"
make package </dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package-trees/package/CMakeCache.txt)
release=build/release-files
packaging/check_release.sh "$release" "$version"
[ ! -e "$release/${stray##*/}" ] || { echo "$stray, left in a build tree, entered the release"; exit 1; }
rm -f "$stray"
(cd "$release" && sha256sum --check SHA256SUMS)

deb=$release/wordpage_${version}_$(dpkg --print-architecture).deb
lintian --fail-on error,warning "$deb"
dpkg-deb -x "$deb" "$unpacked/deb"
# Control-flow marking cannot pass on a correct build, for the reason
# packaging/README.md gives under CET.
hardening-check --nocfprotection "$unpacked/deb/usr/bin/wordpage" | tee "$unpacked/hardening-check"
test -f "$unpacked/deb/usr/share/man/man1/wordpage.1.gz"
test -f "$unpacked/deb/usr/share/doc/wordpage/copyright"
test -f "$unpacked/deb/usr/share/doc/wordpage/changelog.gz"
# The README is the users', as in every install.
grep -q -F "man wordpage" "$unpacked/deb/usr/share/doc/wordpage/README"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
*,*) echo "the package depends on more than the C library: $depends"; exit 1 ;;
libc6*) ;;
*) echo "the package does not depend on the C library: $depends"; exit 1 ;;
esac
blanks=$(page_blanks "$unpacked/page" "$unpacked/deb/usr/bin/wordpage")
test "$blanks" -eq 500
echo "$deb passes lintian, unpacks and prints a page"

# rpmlint finds no fault but the missing signature, and the warnings that
# cmake/packaging.cmake explains beside the settings they concern.
rpm=$(ls "$release"/wordpage-"$version"-*.rpm)
rpmlint "$rpm" | tee "$unpacked/rpmlint"
explained='E: no-signature|E: no-packager-tag|W: no-url-tag|W: no-manual-page-for-binary wordpage$|W: manpage-not-compressed bz2 |W: invalid-license ISC$'
if grep -E ': [EW]: ' "$unpacked/rpmlint" | grep -v -E ": ($explained)"; then
	echo "rpmlint finds more than the explained warnings"
	exit 1
fi
rpm -qp --requires "$rpm" | grep -q '^libc\.so\.6'
rpm -qp --queryformat '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" >"$unpacked/rpm-files"
grep -q '^l /usr/share/licenses/wordpage/LICENSE$' "$unpacked/rpm-files"
grep -q ' /usr/share/man/man1/wordpage.1.gz$' "$unpacked/rpm-files"
if grep -q ' /usr/share/man/man1$' "$unpacked/rpm-files"; then
	echo "the RPM package owns the manual's directory"; exit 1
fi
# The RPM package is made from the same build as the Debian one.
mkdir "$unpacked/rpm"
rpm2cpio "$rpm" | (cd "$unpacked/rpm" && cpio --quiet -idm)
cmp "$unpacked/rpm/usr/bin/wordpage" "$unpacked/deb/usr/bin/wordpage"
echo "$rpm passes rpmlint and holds the licence, the manual and the program"

# Each archive holds the program, the manual, and at its top a README for
# its users, not the developers' one, and the licence; on Windows both are
# .txt.  The README says how to run the program, where its manual is, and
# that removing the folder removes it.
for archive in "$release"/wordpage-"$version"-linux-*.tar.gz "$release"/wordpage-"$version"-win64.zip; do
	[ -f "$archive" ] || { echo "no archive $archive"; exit 1; }
	top=$(basename "$archive" .tar.gz)
	top=${top%.zip}
	case $archive in
	*.zip)
		unzip -Z1 "$archive" >"$unpacked/list"
		unzip -p "$archive" "$top/README.txt" >"$unpacked/readme" || true
		manual=share/doc/wordpage/wordpage.html run='bin\wordpage.exe' manual_named='share\doc\wordpage\wordpage.html'
		text=.txt removal='Delete this folder'
		;;
	*)
		tar -tzf "$archive" >"$unpacked/list"
		tar -xzOf "$archive" "$top/README" >"$unpacked/readme" || true
		manual=share/man/man1/wordpage.1 run=bin/wordpage manual_named=$manual text="" removal='Remove this folder'
		;;
	esac
	for file in 'bin/wordpage\(\.exe\)\{0,1\}' "$manual" "README$text" "LICENSE$text"; do
		grep -q "^$top/$file\$" "$unpacked/list" || { echo "$archive lacks $file"; exit 1; }
	done
	if grep -q 'README\.md$' "$unpacked/list"; then echo "$archive holds the developers' README"; exit 1; fi
	for said in "$run" "$manual_named" "$removal"; do
		grep -q -F "$said" "$unpacked/readme" || { echo "$archive's README does not say $said"; exit 1; }
	done
	echo "$archive holds the program, the manual, the licence and a README for its users"
done

# The archive for any x86-64 Linux holds the static musl program.
top=wordpage-${version}-linux-x86_64
tar -xzf "$release/$top.tar.gz" -C "$unpacked"
file "$unpacked/$top/bin/wordpage" | grep -q 'statically linked' ||
	{ echo "the program in $top.tar.gz is not static"; exit 1; }
blanks=$(page_blanks "$unpacked/page" "$unpacked/$top/bin/wordpage")
test "$blanks" -eq 500
echo "$top.tar.gz holds a static program that prints a page"


# The RPM package's changelog is NEWS's, in rpm's form, the same as that of
# the RPM build recipe that the source archive carries.
rpm -qp --changelog "$rpm" >"$unpacked/rpm-changelog"
head -n 1 "$unpacked/rpm-changelog" |
	grep -q "^\* [A-Z][a-z][a-z] [A-Z][a-z][a-z] [0-9]* [0-9]* wordpage maintainers <[^>]*> - $version-1\$" ||
	{ cat "$unpacked/rpm-changelog"; echo "the RPM package's changelog is not the project's"; exit 1; }
if grep -q 'CPack' "$unpacked/rpm-changelog"; then
	echo "the RPM package's changelog is CPack's placeholder"; exit 1
fi
tar -xzOf "$release/wordpage-$version.tar.gz" "wordpage-$version/packaging/wordpage.spec" |
	sed -n '/^%changelog$/,$p' | sed 1d >"$unpacked/recipe-changelog"
sed '${/^$/d;}' "$unpacked/rpm-changelog" | diff - "$unpacked/recipe-changelog" ||
	{ echo "the RPM build recipe's changelog is not the RPM package's"; exit 1; }
echo "the RPM package's changelog is NEWS's, as is the RPM build recipe's"

# The Windows archive holds the manual as HTML, which repeats byte for byte
# (the zip archives of the two builds above are the same).
zip=$release/wordpage-$version-win64.zip
unzip -p "$zip" "wordpage-$version-win64/share/doc/wordpage/wordpage.html" >"$unpacked/manual.html" || true
grep -q '<title>WORDPAGE(1)</title>' "$unpacked/manual.html" ||
	{ echo "$zip holds no HTML manual"; exit 1; }
echo "$zip holds the manual as HTML"

# The release's tables list its files, and state what every shipped program
# has, as the trees show it now; hardening-check reads the same of the
# Debian package's program.
step "the tables of the release"
for path in "$release"/*; do
	name=${path##*/}
	case $name in *.md | SHA256SUMS) continue ;; esac
	grep -q "^| \`$name\` | $(wc -c <"$release/$name") | " "$release/release-files.md" ||
		{ cat "$release/release-files.md"; echo "release-files.md does not list $name"; exit 1; }
done
trees=""
for tree in build/package-trees/*/; do
	ls "$tree"package-files-*.txt >/dev/null 2>&1 && trees="$trees ${tree%/}"
done
# shellcheck disable=SC2086 # the trees are split into words
packaging/hardening.sh $trees | sort >"$unpacked/hardening"
sort "$release/hardening.md" | diff - "$unpacked/hardening" ||
	{ echo "the release's hardening.md (<) is not what the programs have (>)"; exit 1; }
row=$(grep "^| \`wordpage_${version}_" "$release/hardening.md")
for said in 'Stack protected: yes=^| [^|]* | yes |' \
	'Fortify Source functions: yes=^| [^|]* | [^|]* | 2, checked calls: ' \
	'Read-only relocations: yes=^| [^|]* | [^|]* | [^|]* | [^|]* | yes |' \
	'Immediate binding: yes=^| [^|]* | [^|]* | [^|]* | [^|]* | [^|]* | yes |' \
	'Position Independent Executable: yes=^| [^|]* | [^|]* | [^|]* | [^|]* | [^|]* | [^|]* | yes |'; do
	grep -q "${said%%=*}" "$unpacked/hardening-check" || { echo "hardening-check does not say ${said%%=*}"; exit 1; }
	printf '%s\n' "$row" | grep -q "${said#*=}" || { echo "hardening.md does not say ${said%%=*}: $row"; exit 1; }
done
echo "the release's tables list its $(grep -c '^| `' "$release/release-files.md") files and the hardening of its $(grep -c '^| `' "$release/hardening.md") programs"

# The source archive holds the tracked files, the RPM build recipe and the
# Debian source package's changelog made from them and the list of its
# files that it carries, under one folder.
# rpmbuild -ta builds the source and binary RPM packages from it, every
# test run in %check, with the archive's recipe, which rpmlint finds fault
# with only where packaging/README.md explains.
step "the source archive builds the RPM packages by rpmbuild -ta"
source=$release/wordpage-$version.tar.gz
tar -tzf "$source" | grep -v "^wordpage-$version/" && { echo "$source has files outside its folder"; exit 1; }
{ git ls-files; echo packaging/wordpage.spec; echo packaging/debian/changelog; echo .source-files; } |
	sed "s,^,wordpage-$version/," |
	LC_ALL=C sort >"$unpacked/tracked"
tar -tzf "$source" | LC_ALL=C sort | diff "$unpacked/tracked" - ||
	{ echo "$source does not hold the tracked files, the RPM build recipe and the Debian changelog"; exit 1; }
# Debian's rpm database knows none of the build's dependencies.
nodeps=""
[ -f /etc/debian_version ] && nodeps=--nodeps
rpmbuild -ta $nodeps --define "_topdir $unpacked/rpmbuild" \
	--define "_smp_mflags -j${CMAKE_BUILD_PARALLEL_LEVEL:-2}" "$source" >"$unpacked/rpmbuild.log" 2>&1 ||
	{ cat "$unpacked/rpmbuild.log"; exit 1; }
grep -q '100% tests passed' "$unpacked/rpmbuild.log" ||
	{ cat "$unpacked/rpmbuild.log"; echo "rpmbuild ran no tests"; exit 1; }
built=$(ls "$unpacked"/rpmbuild/RPMS/*/wordpage-"$version"-1*.rpm)
ls "$unpacked"/rpmbuild/SRPMS/wordpage-"$version"-1*.src.rpm >/dev/null
rpm -qp --changelog "$built" | cmp - "$unpacked/rpm-changelog"
tar -xzf "$source" -C "$unpacked" "wordpage-$version/packaging/wordpage.spec"
rpmlint "$unpacked/wordpage-$version/packaging/wordpage.spec" "$unpacked"/rpmbuild/SRPMS/*.rpm "$built" |
	tee "$unpacked/rpmlint-recipe"
explained="$explained|W: no-buildroot-tag|W: invalid-url Source0: |E: no-packager-tag"
if grep -E ': [EW]: ' "$unpacked/rpmlint-recipe" | grep -v -E ": ($explained)"; then
	echo "rpmlint finds more in the RPM build recipe and its packages than packaging/README.md explains"
	exit 1
fi
# The program is stripped and hardened, the documents in a folder of the
# package's own.
mkdir "$unpacked/built-rpm"
rpm2cpio "$built" | (cd "$unpacked/built-rpm" && cpio --quiet -idm)
file "$unpacked/built-rpm/usr/bin/wordpage" | grep -q ', stripped' || { echo "$built's program is not stripped"; exit 1; }
hardening-check --nocfprotection "$unpacked/built-rpm/usr/bin/wordpage"
rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "$built" | grep -q '^d.* /usr/share/doc/wordpage' ||
	{ echo "$built does not own its doc folder"; exit 1; }
echo "rpmbuild -ta $source builds $(basename "$built") and its source package, every test passed"

# The two RPM packages of one name and version, make package's and
# rpmbuild -ta's, hold the same files in the same places, with the same
# modes, owners, flags and times, and the same header; only the program's
# bytes differ, built with other flags.
step "the RPM package of make package is the one rpmbuild -ta makes"
header='Name %{NAME}\nVersion %{VERSION}\nRelease %{RELEASE}\nEpoch %{EPOCH}\nSummary %{SUMMARY}\nLicense %{LICENSE}\nGroup %{GROUP}\nURL %{URL}\nVendor %{VENDOR}\nPackager %{PACKAGER}\nDistribution %{DISTRIBUTION}\nArch %{ARCH}\nOS %{OS}\nBuild host %{BUILDHOST}\nBuild time %{BUILDTIME}\nSource %{SOURCERPM}\nDescription %{DESCRIPTION}\n'
files='[%{FILENAMES} %{FILEMODES:octal} %{FILEUSERNAME} %{FILEGROUPNAME} %{FILEFLAGS:fflags} %{FILEMTIMES} %{FILELINKTOS}\n]'
# Every field, file and relation of a package, one a line.
described() {
	rpm -qp --queryformat "$header$files" "$1"
	rpm -qp --requires --provides --changelog "$1"
}
described "$rpm" >"$unpacked/make-package-rpm"
described "$built" >"$unpacked/rpmbuild-rpm"
diff "$unpacked/make-package-rpm" "$unpacked/rpmbuild-rpm" ||
	{ echo "$rpm and $built differ, above"; exit 1; }
echo "$(basename "$rpm") of make package and of rpmbuild -ta hold the same files, with the same header"

# A Debian maintainer's build from the source archive, in clean systems of
# Debian 13 and unstable, where uploads go, whose lintian and
# hardening-check check the release's Debian package too.
for suite in trixie sid; do
	step "the source archive builds the Debian packages by dpkg-buildpackage in Debian $suite"
	packaging/debian_package.sh "$source" "$suite" "$deb"
done

# A release that fails on the way leaves the last one whole: here rpmbuild
# fails, as a broken or missing tool would.
step "a release that fails leaves the last one"
listing() { (cd "$release" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
listing >"$unpacked/release-before"
mkdir "$unpacked/broken"
printf '#!/bin/sh\nexit 1\n' >"$unpacked/broken/rpmbuild"
chmod +x "$unpacked/broken/rpmbuild"
if PATH=$unpacked/broken:$PATH packaging/release.sh "$release" package >"$unpacked/release" 2>&1; then
	echo "the release was made with a broken rpmbuild"; exit 1
fi
listing | diff "$unpacked/release-before" - || { echo "the failed release changed $release"; exit 1; }
(cd "$release" && sha256sum --quiet --check SHA256SUMS)
echo "the failed release left $release as it was"

# Without one of the tools the packages need, CPack stops and names the
# Debian package to install.  The tool is hidden in a mount namespace of
# its own, which needs root.
step "packages without the tools they need"
if why=$(has_mount_namespace); then
	for needed in dpkg-shlibdeps=dpkg-dev file=file rpmbuild=rpm; do
		tool=$(command -v "${needed%=*}")
		if support/sandboxed.sh hiding "$tool" -- sh -c 'cd build/package-trees/package && cpack' \
			>"$unpacked/cpack" 2>&1; then
			echo "CPack made the packages without $tool"; exit 1
		fi
		# CMake wraps the message's lines.
		joined "$unpacked/cpack" | grep -q "install the Debian package ${needed#*=}" ||
			{ cat "$unpacked/cpack"; exit 1; }
		echo "without $tool, CPack stops and names ${needed#*=}"
	done
	# make package names them all at once, before it builds anything.
	if support/sandboxed.sh hiding dpkg-shlibdeps file rpmbuild -- make package >"$unpacked/make-package" 2>&1; then
		echo "make package made the packages without dpkg-shlibdeps, file and rpmbuild"; exit 1
	fi
	for package in dpkg-dev file rpm; do
		joined "$unpacked/make-package" | grep -q "not installed:.*(install the Debian package $package)" ||
			{ cat "$unpacked/make-package"; echo "make package does not name $package"; exit 1; }
	done
	grep -q "Built target\|CPack" "$unpacked/make-package" &&
		{ cat "$unpacked/make-package"; echo "make package built before it named what is missing"; exit 1; }
	echo "without dpkg-shlibdeps, file and rpmbuild, make package names dpkg-dev, file and rpm at once"
else
	skip_step "hiding a tool takes a mount namespace, and $why"
fi

# A package needs no emulator, no wine and no test program: with them
# hidden, fresh trees of a Linux cross build and of the Windows build make
# their archives, and hold no test.
step "packages without the emulators"
if why=$(has_mount_namespace); then
	hidden=""
	for emulator in qemu-i386 wine wine64 wineserver; do
		found=$(command -v "$emulator" || true)
		[ -z "$found" ] || hidden="$hidden $found"
	done
	# shellcheck disable=SC2086 # the paths split
	if ! WORDPAGE_PACKAGE_TREES=$unpacked/trees support/sandboxed.sh hiding $hidden -- \
		packaging/release.sh "$unpacked/without-emulators" i686-linux windows >"$unpacked/without-emulators.log" 2>&1; then
		cat "$unpacked/without-emulators.log"
		echo "the packages need what is hidden:$hidden"
		exit 1
	fi
	tests=$(find "$unpacked/trees" -name '*_test*' -type f)
	[ -z "$tests" ] || { echo "the package trees built test programs: $tests"; exit 1; }
	echo "without$hidden, the i686 and Windows archives are made, and no test program"
else
	skip_step "hiding the emulators takes a mount namespace, and $why"
fi
# Without a cross compiler, make package makes what it can, names the
# Debian package of the compiler it lacks, sums what it made and passes;
# the release it makes is not whole.  The compiler is hidden in a mount
# namespace.
step "packages without a cross compiler"
if why=$(has_mount_namespace); then
	compiler=$(readlink -f "$(command -v i686-linux-gnu-g++)")
	# The trees are new ones: a tree of this one's reached by another path
	# would keep that path in its cache, which a later configure here
	# refuses.
	WORDPAGE_PACKAGE_TREES=$unpacked/partial-trees support/sandboxed.sh hiding "$compiler" -- \
		packaging/release.sh "$unpacked/partial" package i686-linux >"$unpacked/partial.log" 2>&1 ||
		fail_log=$unpacked/partial.log fail "make package failed without the i686 cross compiler"
	fail_log=$unpacked/partial.log
	grep -q '^skipped i686-linux: .*install the Debian package g++-i686-linux-gnu$' "$unpacked/partial.log" ||
		fail "the release does not name the package of the i686 cross compiler"
	for made in "$unpacked/partial"/*; do
		case ${made##*/} in SHA256SUMS | *.md) ;; *) echo "${made##*/}" ;; esac
	done >"$unpacked/partial-made"
	(cd "$unpacked/partial" && sed 's/^[0-9a-f]*  //' SHA256SUMS) | diff "$unpacked/partial-made" - ||
		fail "SHA256SUMS does not list what was made"
	for name in "wordpage_${version}_$(dpkg --print-architecture).deb" "wordpage-$version.tar.gz"; do
		[ -f "$unpacked/partial/$name" ] || fail "the release without the i686 cross compiler lacks $name"
	done
	packaging/check_release.sh "$unpacked/partial" "$version" >"$unpacked/partial-whole" 2>&1 &&
		fail "a release without the i686 archive passed as whole"
	grep -q "lacks the files of the presets that make package skipped: i686-linux (" "$unpacked/partial-whole" ||
		fail_log=$unpacked/partial-whole fail "the check does not name the i686 preset"
	fail_log=""
	echo "without i686-linux-gnu-g++, make package makes the rest and names g++-i686-linux-gnu"
else
	skip_step "hiding the cross compiler takes a mount namespace, and $why"
fi
step "all package checks passed"
