#!/bin/sh
# Runs a command in a sandbox: with tools hidden, a folder read-only, as another user, or without the caller's make.
# Usage: support/sandboxed.sh hiding PATH_OR_TOOL... -- COMMAND...
#        support/sandboxed.sh read-only FOLDER -- COMMAND...
#        support/sandboxed.sh as-nobody -- COMMAND...
#        support/sandboxed.sh without-make -- COMMAND...
# Each runs COMMAND, a program, in place of itself, so that one sandbox can
# run another: as-nobody -- support/sandboxed.sh without-make -- make ...
# hiding and read-only make a mount namespace of their own, which needs
# root, and as-nobody needs root and setpriv: a script asks for them first,
# with need_mount_namespace and need_other_user (need.sh), to be skipped
# where it cannot have them.  The paths are handed to the inner shell as
# arguments, never written into its command.
set -eu
sandbox=$1
shift
case $sandbox in
hiding)
	# Each hidden program gives way to /dev/null, which is not executable,
	# and each folder to an empty one; a tool is found on PATH, and one
	# that is not there is hidden already.
	count=0
	for name; do
		shift
		[ "$name" != -- ] || break
		case $name in
		/*) [ -e "$name" ] || continue ;;
		*)
			name=$(command -v "$name") || continue
			name=$(readlink -f "$name")
			;;
		esac
		set -- "$@" "$name"
		count=$((count + 1))
	done
	# The loop has moved the paths behind the command; the inner shell
	# takes the last COUNT of its arguments as the paths.
	# shellcheck disable=SC2016 # the inner shell expands its own arguments
	exec unshare --mount --propagation private sh -c '
		count=$0
		total=$#
		index=0
		for argument; do
			index=$((index + 1))
			if [ "$index" -le $((total - count)) ]; then
				set -- "$@" "$argument"
			elif [ -d "$argument" ]; then
				mount -t tmpfs none "$argument" || exit 125
			else
				mount --bind /dev/null "$argument" || exit 125
			fi
		done
		shift "$total"
		exec "$@"' "$count" "$@"
	;;
read-only)
	folder=$1
	[ "$2" = -- ] || { echo "usage: $0 read-only FOLDER -- COMMAND..." >&2; exit 2; }
	shift 2
	# shellcheck disable=SC2016 # the inner shell expands its own arguments
	exec unshare --mount --propagation private sh -c '
		mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" && exec "$@"' "$folder" "$@"
	;;
as-nobody)
	[ "$1" = -- ] || { echo "usage: $0 as-nobody -- COMMAND..." >&2; exit 2; }
	shift
	exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
	;;
without-make)
	# A make that runs this one hands it its jobs and its settings through
	# the environment, which a make run as a user runs it must not see.
	[ "$1" = -- ] || { echo "usage: $0 without-make -- COMMAND..." >&2; exit 2; }
	shift
	exec env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL "$@"
	;;
*)
	echo "no such sandbox: $sandbox" >&2
	exit 2
	;;
esac
