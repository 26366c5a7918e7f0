# Needing what a script runs: the tools, each named by its Debian package, and a mount namespace or another user; sourced after report.sh, never run by itself.
# shellcheck shell=sh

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

# Begins a check run alone: stops, saying the script's own "# Usage:" line,
# where its arguments fail the test given, as "$#" -eq 2, and names at once
# each tool of its "# Needs:" line, TOOL=PACKAGE..., that is missing.
# Usage: begin_check TEST...
begin_check() {
	[ "$@" ] || fail "$(sed -n 's/^# Usage: /usage: /p' "$0")"
	# shellcheck disable=SC2046 # the pairs split into words
	need_all $(sed -n 's/^# Needs: //p' "$0")
}

# Stops where a tool is not installed, naming the Debian package that has it.
need() {
	command -v "$1" >/dev/null 2>&1 || fail "$1 is not installed: install the Debian package $2"
}

# Succeeds, saying nothing, where this machine can make a mount namespace
# of its own, to hide a tool in; where it cannot, says why and fails.
has_mount_namespace() {
	if [ "$(id -u)" -ne 0 ]; then
		echo "a mount namespace needs root"
		return 1
	fi
	if ! command -v mount >/dev/null 2>&1; then
		echo "mount is not installed: install the Debian package mount"
		return 1
	fi
	namespace_why=$(unshare --mount --propagation private true 2>&1) || {
		echo "unshare --mount failed: $namespace_why"
		return 1
	}
}

# Skips the script where WHAT, which takes a mount namespace, cannot run.
# Usage: need_mount_namespace WHAT
need_mount_namespace() {
	namespace_missing=$(has_mount_namespace) || skip "$1 takes a mount namespace, and $namespace_missing"
}

# Skips the script where WHAT, which root runs as another user, cannot run.
# Usage: need_other_user WHAT
need_other_user() {
	[ "$(id -u)" -eq 0 ] || skip "$1 is run by root as another user, through setpriv, and this is $(id -un)"
	command -v setpriv >/dev/null 2>&1 ||
		skip "setpriv, which runs $1 as another user, is not installed: install the Debian package util-linux"
}
