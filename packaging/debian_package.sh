#!/bin/sh
# Builds the Debian source and binary packages from the source archive, as a maintainer would, in a clean Debian system.
# Usage: packaging/debian_package.sh SOURCE_ARCHIVE [SUITE [DEB...]]   (as root; trixie unless named)
# The archive is unpacked beside itself renamed wordpage_VERSION.orig.tar.gz,
# its packaging/debian is copied to debian/, and dpkg-buildpackage -us -uc
# builds, runs every test and packs; lintian --pedantic -I, the suite's,
# must then find in the packages and in each DEB given (make package's)
# nothing but the tags that packaging/README.md explains, and
# hardening-check, the suite's, must pass each program but on what
# README.md explains; the package installs, hardened, and prints a page.
# The system holds only the build dependencies of debian/control, lintian
# and devscripts, and comes from the archive
# this machine's apt reads, or WORDPAGE_DEBIAN_MIRROR.  It is made once per
# suite and list of packages and kept as a tar archive under
# WORDPAGE_DEBIAN_SYSTEMS (build/debian-systems), so that the next run
# starts from it.  A suite that no archive serves is skipped, saying why,
# and then the run fails where CI=true.
set -eu
archive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
suite=${2:-trixie}
shift
[ "$#" -eq 0 ] || shift
debs=""
for deb; do
	debs="$debs $(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
done
cd "$(dirname "$0")/.."

# shellcheck source=support/report.sh
. support/report.sh
# shellcheck source=support/need.sh
. support/need.sh
# shellcheck source=support/debian_systems.sh
. support/debian_systems.sh
[ "$(id -u)" -eq 0 ] || skip "the Debian system is made and entered as root"
need mmdebstrap mmdebstrap

top=$(tar -tzf "$archive" | head -n 1)
top=${top%%/*}
version=${top#wordpage-}

# The packages of Build-Depends, without their versions and profiles;
# debhelper provides debhelper-compat and the dh-sequence ones.
packages=$(tar -xzOf "$archive" "$top/packaging/debian/control" |
	sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/{/^Build-Depends:/{s/^[^:]*://;p;d;};/^ /p;}' |
	tr ',' '\n' | sed 's/[[(<].*//; s/ //g; s/^debhelper-compat$/debhelper/; s/^dh-sequence-.*/debhelper/' | grep . | sort -u | paste -sd, -)
packages=build-essential,lintian,devscripts,$packages

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
systems=${WORDPAGE_DEBIAN_SYSTEMS:-build/debian-systems}
system=$systems/$suite-$(printf '%s\n' "$packages" | cksum | cut -d' ' -f1).tar
if [ ! -f "$system" ]; then
	mirror=$(reachable_mirror "$suite" "$work/why") ||
		skip "no archive that this machine's apt reads serves Debian $suite: $(cat "$work/why")"
	echo "a clean Debian $suite with $packages, from $mirror"
	mkdir -p "$systems"
	# A frozen snapshot's release files are past their date of validity.
	mmdebstrap --quiet --variant=apt --format=tar --include="$packages" \
		--aptopt='Acquire::Check-Valid-Until "false"' \
		"$suite" "$system.new" "deb $mirror $suite main"
	mv "$system.new" "$system"
fi
root=$work/root
mkdir "$root"
tar -xf "$system" -C "$root"
mkdir "$root/root/build"
cp "$archive" "$root/root/build/wordpage_$version.orig.tar.gz"
mkdir "$root/root/given"
for deb in $debs; do
	cp "$deb" "$root/root/given/"
done

# shellcheck disable=SC2016 # the system's shell expands its own arguments
in_debian_system "$root" '
	set -eu
	suite=$2
	cd /root/build
	tar -xzf "wordpage_$0.orig.tar.gz"
	cd "$1"
	cp -r packaging/debian debian
	DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc >../build.log 2>&1 || { cat ../build.log; echo "dpkg-buildpackage failed"; exit 1; }
	grep -E "tests passed|tests failed" ../build.log
	grep -q "100% tests passed" ../build.log || { cat ../build.log; echo "dh_auto_test ran no tests"; exit 1; }
	cd ..
	ls wordpage_*
	echo "lintian $(dpkg-query -W -f "\${Version}" lintian) --pedantic -I:"
	# Tags never fail lintian here, so that a failure is lintian'"'"'s own.
	set -- wordpage_*.changes
	for deb in /root/given/*.deb; do
		[ ! -f "$deb" ] || set -- "$@" "$deb"
	done
	lintian --pedantic -I --fail-on none "$@" >lintian.log 2>&1 || { cat lintian.log; echo "lintian failed"; exit 1; }
	cat lintian.log
	# The tags that stay, each for the reason packaging/README.md gives: the
	# bug an initial upload closes, which only a release to Debian has;
	# the web page the program does not have, and the watch file and the
	# upstream metadata that would name where it is published.
	explained="^W: wordpage: initial-upload-closes-no-bugs |^P: wordpage source: no-homepage-field\$"
	explained="$explained|^I: wordpage source: debian-watch-file-is-missing\$"
	explained="$explained|^P: wordpage source: upstream-metadata-file-is-missing\$"
	# Debian 13'"'"'s lintian predates the control file made for unstable,
	# where uploads go: it reads no X-DH-Compat, knows Standards-Version
	# 4.7.2 as the newest, and still asks for the Priority that dpkg now
	# takes as optional.
	if [ "$suite" = trixie ]; then
		explained="$explained|^W: wordpage source: (debhelper-compat-file-is-missing|package-uses-deprecated-debhelper-compat-version 1)\$"
		explained="$explained|^W: wordpage source: newer-standards-version 4.7.4 \(current is 4.7.2\)\$"
		explained="$explained|^W: wordpage source: recommended-field \(in section for source\) Priority "
		explained="$explained|^P: wordpage source: cute-field X-DH-Compat vs X-Dh-Compat "
	fi
	if grep -E "^[EWIPXO]: " lintian.log | grep -v -E "$explained"; then
		echo "lintian finds more than packaging/README.md explains"
		exit 1
	fi
	dpkg -i wordpage_*.deb >/dev/null
	# hardening-check, the suite'"'"'s, passes both programs, but for the
	# control-flow marking that README.md explains, and, where the suite'"'"'s
	# hardening-check looks for it, the branch protection that Debian'"'"'s own
	# programs lack too.
	set -- /usr/bin/wordpage
	for deb in /root/given/*.deb; do
		[ -f "$deb" ] || continue
		mkdir -p "given/$(basename "$deb" .deb)"
		dpkg-deb -x "$deb" "given/$(basename "$deb" .deb)"
		set -- "$@" "given/$(basename "$deb" .deb)/usr/bin/wordpage"
	done
	unchecked=--nocfprotection
	if hardening-check --help 2>&1 | grep -q -e "--nobranchprotection"; then
		unchecked="$unchecked --nobranchprotection"
	fi
	echo "hardening-check $unchecked, of devscripts $(dpkg-query -W -f "\${Version}" devscripts):"
	hardening-check $unchecked "$@"
	# hardening=+all adds immediate binding to what Debian builds with anyway.
	program=/usr/bin/wordpage
	# Each tool'"'"'s output is taken whole before it is searched, so that a
	# tool that fails stops the script rather than reading as a "no".
	has() { printf "%s\n" "$1" | grep -q "$2"; }
	header=$(readelf -hW $program)
	segments=$(readelf -lW $program)
	dynamic=$(readelf -dW $program)
	symbols=$(readelf --dyn-syms -W $program)
	has "$header" "Type: *DYN" || { echo "$program is not position-independent"; exit 1; }
	has "$segments" GNU_RELRO || { echo "$program has no RELRO segment"; exit 1; }
	has "$dynamic" "BIND_NOW\|Flags:.* NOW" || { echo "$program is not bound at once"; exit 1; }
	has "$symbols" " __stack_chk_fail" || { echo "$program has no stack protector"; exit 1; }
	has "$symbols" " __[a-z]*_chk" || { echo "$program makes no checked call"; exit 1; }
	echo "$program is position-independent, with RELRO, bound at once, stack-protected and fortified"
	# The documents are the users'"'"': their README, never the developers'"'"'.
	docs=/usr/share/doc/wordpage
	grep -q "man wordpage" $docs/README || { echo "the package has no README for its users"; exit 1; }
	! ls $docs/README.md* 2>/dev/null || { echo "the package holds the developers'"'"' README"; exit 1; }
	echo "the package'"'"'s documents: $(ls $docs | tr "\n" " ")"
	wordpage </dev/null >page
	blanks=$(tr -cd " " <page | wc -c)
	test "$blanks" -eq 500
	echo "the Debian package installs, and wordpage prints a page of $blanks words"
' "$version" "$top" "$suite"
echo "Debian $suite builds the source and binary packages of $top by dpkg-buildpackage"
