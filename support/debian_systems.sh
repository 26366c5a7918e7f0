# The clean Debian systems that the checks build and run in: the archives to make them from, and running a script inside one; sourced, never run by itself.
# shellcheck shell=sh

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
