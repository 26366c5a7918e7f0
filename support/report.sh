# What the project's shell scripts share, sourced by each from below them all: never run by itself.
# shellcheck shell=sh
# A script sets fail_log to a file whose text a failure shows after its
# reason, and skip_status to the status of a skip (77, which CTest reads as
# skipped, in a test).

# Ends the script with status 1, saying why.
fail() {
	echo "$*"
	if [ -n "${fail_log:-}" ] && [ -f "$fail_log" ]; then cat "$fail_log"; fi
	exit 1
}

# A check that cannot run says why and is skipped, except in continuous
# integration (CI=true), where a check that did not run must not pass.
# skip ends the script; skip_step goes on with the script's next step.
skip_step() {
	if [ "${CI:-}" = true ]; then
		echo "failed: $* (CI=true, where every check must run)"
		exit 1
	fi
	echo "skipped: $*"
}
skip() {
	skip_step "$@"
	exit "${skip_status:-0}"
}

# Stops where any of the tools is not installed, naming each missing one
# and the Debian package that has it.
# Usage: need_all TOOL=PACKAGE...
need_all() {
	need_missing=""
	for need_pair; do
		command -v "${need_pair%%=*}" >/dev/null 2>&1 ||
			need_missing="$need_missing ${need_pair%%=*} (install the Debian package ${need_pair#*=})"
	done
	[ -z "$need_missing" ] || fail "not installed:$need_missing"
}

# Stops where a tool is not installed, naming the Debian package that has it.
need() {
	command -v "$1" >/dev/null 2>&1 || fail "$1 is not installed: install the Debian package $2"
}

# Runs a tool whose words a test reads, in the C locale, so that they do
# not change with the user's language, and without colour: CMake colours
# its messages, even into a file, wherever make's output is a terminal
# (MAKE_TERMOUT, which make hands on) or CLICOLOR_FORCE asks for it.
plainly() {
	env -u MAKE_TERMOUT -u MAKE_TERMERR -u CLICOLOR_FORCE -u CMAKE_COLOR_DIAGNOSTICS -u LANGUAGE \
		CLICOLOR=0 NO_COLOR=1 LC_ALL=C "$@"
}

# A heading that shows the seconds since the script began, so that the cost
# of every step can be read off the log.
started=${started:-$(date +%s)}
step() { printf '\n=== %s (at %ss)\n' "$*" $(($(date +%s) - started)); }

# A file's text on one line, each run of blanks and line ends one blank: the
# tools wrap their messages, and a phrase looked for may span two lines.
joined() { tr -s ' \n' '  ' <"$1"; }

# Runs a command with no input and its output into OUTPUT, then prints the
# number of blanks it wrote, which is 500 for a whole page; a status other
# than 0 is said, and returned as 1.
# Usage: page_blanks OUTPUT COMMAND...
page_blanks() {
	page_output=$1
	shift
	page_status=0
	"$@" </dev/null >"$page_output" || page_status=$?
	# Said on standard error, as the count is what the caller reads.
	if [ "$page_status" -ne 0 ]; then
		echo "$* ended with status $page_status" >&2
		return 1
	fi
	tr -cd ' ' <"$page_output" | wc -c | tr -d ' '
}

# The archives this machine's apt reads, in either format, less the
# security archive, which holds no release of its own.
mirrors() {
	if [ -n "${WORDPAGE_DEBIAN_MIRROR:-}" ]; then
		printf '%s\n' "$WORDPAGE_DEBIAN_MIRROR"
		return
	fi
	{
		cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
			awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; break } }'
		cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
			awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }'
	} | grep -v -e '-security' -e '^cdrom:' | awk '!seen[$0]++'
}

# Prints the first archive that serves the suite's release file; where
# none does, what each answered goes into the file named second.
reachable_mirror() {
	scratch=$(mktemp -d)
	: >"$2"
	for mirror in $(mirrors); do
		if /usr/lib/apt/apt-helper download-file "${mirror%/}/dists/$1/InRelease" \
			"$scratch/InRelease" >"$scratch/log" 2>&1; then
			rm -rf "$scratch"
			printf '%s\n' "$mirror"
			return 0
		fi
		grep '^E: ' "$scratch/log" | sed "s|^|  $mirror: |" >>"$2"
	done
	rm -rf "$scratch"
	return 1
}

# Runs the shell script SCRIPT, with the arguments after it as its $0, $1
# and on, in the Debian system at ROOT, as root, with its own /proc and its
# own pseudo-terminals, which the program's terminal tests need; the mounts
# end with the namespace.
# Usage: in_debian_system ROOT SCRIPT [ARG0 ARG...]
# shellcheck disable=SC2016 # the inner shell expands its own arguments
in_debian_system() {
	unshare --mount --propagation private --pid --fork sh -c '
		root=$0
		# The root of the system is a mount point, as any root is, so that a
		# test can make a mount namespace of its own there.
		mount --bind "$root" "$root"
		mount -t proc proc "$root/proc"
		mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
		[ -e "$root/dev/ptmx" ] || touch "$root/dev/ptmx"
		mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
		exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
			DEBIAN_FRONTEND=noninteractive sh -c "$@"' "$@"
}
