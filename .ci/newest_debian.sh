#!/bin/sh
# Builds and tests a clean clone in clean systems of the newest Debian
# releases, each holding only what the quick start installs and git, as
# anyone who cloned the project has it, and runs the quick start there at a
# terminal, in a language other than English; then adds clang, musl-tools
# and dpkg-dev to the last and runs those builds there too, and the builds
# with the distributions' flags.
# Usage: .ci/newest_debian.sh [SUITE...]   (as root; trixie and sid unless named)
# The quick start runs in each locale of WORDPAGE_LOCALES (tr_TR.UTF-8
# unless set; see .ci/quick_start.sh).
# The systems come from the archive that this machine's apt reads, or from
# WORDPAGE_DEBIAN_MIRROR, and are made afresh in a temporary folder each run
# and removed after it.  A suite whose archive cannot be reached is skipped,
# saying why, or under CI=true fails the run;
# every step runs, and the run fails if any of them failed.
set -eu
cd "$(dirname "$0")/.."
# shellcheck source=support/report.sh
. support/report.sh
# shellcheck source=support/need.sh
. support/need.sh
# shellcheck source=support/debian_systems.sh
. support/debian_systems.sh
source_tree=$(pwd)
[ $# -gt 0 ] || set -- trixie sid
for last_suite in "$@"; do :; done

[ "$(id -u)" -eq 0 ] || skip "the systems are made and entered as root, and this is $(id -un)"
need mmdebstrap mmdebstrap
need git git

# The quick start's packages, the first line of the list, and git; the
# locales, and script, which makes the terminal, for the quick start's
# check.
packages=$(sed -n 's/^build: //p' packaging/debian-packages | tr ' ' ','),git,locales-all,bsdutils
locales=${WORDPAGE_LOCALES:-tr_TR.UTF-8}
case $locales in
*[!A-Za-z0-9_.@\ -]*) fail "WORDPAGE_LOCALES names locales, such as fr_FR.UTF-8, and nothing else: $locales" ;;
esac

started=$(date +%s)

# Runs a shell command line in the system, in the clone of the project.
in_system() { in_debian_system "$root" "cd /root/wordpage && $1"; }

# A step that fails is named at the end, after the steps that follow it.
failed=""
skipped=""
check() {
	in_system "$1" || { failed="$failed
Debian $suite: $2"; echo "failed: $2"; }
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for suite in "$@"; do
	step "Debian $suite: a clean system with $packages"
	if ! mirror=$(reachable_mirror "$suite" "$folder/why"); then
		skip_step "no archive that this machine's apt reads serves Debian $suite:
$(cat "$folder/why")"
		skipped="$skipped $suite"
		continue
	fi
	echo "from $mirror"
	root=$folder/$suite
	# A frozen snapshot's release files are past their date of validity.
	mmdebstrap --quiet --variant=apt --include="$packages" \
		--aptopt='Acquire::Check-Valid-Until "false"' \
		"$suite" "$root" "deb $mirror $suite main"
	cp /etc/resolv.conf "$root/etc/resolv.conf"
	git clone --quiet "$source_tree" "$root/root/wordpage"
	# shellcheck disable=SC2016 # the system's shell expands it
	in_system 'g++ --version | head -n 1; cmake --version | head -n 1;
		dpkg-query -W -f "GoogleTest \${Version}\n" libgtest-dev'

	step "Debian $suite: make run and make test at a terminal, in $locales"
	check ".ci/quick_start.sh $locales </dev/null" "make run and make test at a terminal"

	if [ "$suite" = "$last_suite" ]; then
		step "Debian $suite: clang, musl-tools and dpkg-dev added"
		in_system 'apt-get update --quiet=2 &&
			apt-get install --quiet=2 --yes --no-install-recommends clang musl-tools dpkg-dev >/dev/null &&
			clang++ --version | head -n 1'
		step "Debian $suite: make clang"
		check 'make clang </dev/null' "make clang"
		step "Debian $suite: make musl"
		check 'make musl </dev/null' "make musl"
		step "Debian $suite: make distro-flags"
		check 'make distro-flags </dev/null' "make distro-flags"
	fi
	rm -rf "$root"
done
if [ -n "$failed" ]; then
	step "steps that failed"
	printf '%s\n' "$failed" | sed '/^$/d'
	exit 1
fi
if [ -n "$skipped" ]; then
	step "passed, but for the systems skipped:$skipped"
else
	step "the newest Debian systems pass"
fi
