#!/bin/sh
# Checks the release's tables: release-files.md lists every file with its size, hardening.md states what the programs of the package trees named have, and hardening-check reads the same of the Debian package's program.
# Usage: packaging/checks/tables.sh RELEASE VERSION TREE...
# Needs: hardening-check=devscripts dpkg-deb=dpkg
# The trees are make package's, build/package-trees/PRESET, those that
# packed files; hardening.md is read by its columns' names.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -ge 3
release=$1
version=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for path in "$release"/*; do
	name=${path##*/}
	case $name in *.md | SHA256SUMS) continue ;; esac
	grep -q "^| \`$name\` | $(wc -c <"$release/$name") | " "$release/release-files.md" ||
		fail_log=$release/release-files.md fail "release-files.md does not list $name"
done
"$(dirname "$0")/../hardening.sh" "$@" | sort >"$scratch/hardening"
sort "$release/hardening.md" | diff - "$scratch/hardening" ||
	fail "the release's hardening.md (<) is not what the programs have (>)"

# Prints the cell of the table TABLE under the column named NAME, in the
# row whose first cell begins with FIRST.
cell() {
	awk -F '|' -v name="$2" -v first="$3" '
		function trim(text) { gsub(/^ +| +$/, "", text); return text }
		NR == 1 { for (i = 2; i < NF; i++) if (trim($i) == name) column = i; next }
		column && index(trim($2), first) == 1 { print trim($column); exit }' "$1"
}
# Control-flow marking cannot pass on a correct build, for the reason
# packaging/README.md gives under CET.
dpkg-deb -x "$release/wordpage_${version}_$(dpkg --print-architecture).deb" "$scratch/deb"
hardening-check --nocfprotection "$scratch/deb/usr/bin/wordpage" | tee "$scratch/hardening-check"
# What hardening-check says, the column of hardening.md that says it, and
# the pattern of the Debian package's row there.
while IFS='|' read -r said column expected; do
	grep -q -F "$said" "$scratch/hardening-check" || fail "hardening-check does not say $said"
	# shellcheck disable=SC2016 # the backquotes are markdown's
	value=$(cell "$release/hardening.md" "$column" "\`wordpage_${version}_")
	# shellcheck disable=SC2254 # the pattern is the table's
	case $value in
	$expected) ;;
	*) fail_log=$release/hardening.md fail "hardening.md says \"$value\" under $column for the Debian package, not $said" ;;
	esac
done <<'EOF_SAID'
Stack protected: yes|stack protector|yes
Fortify Source functions: yes|`_FORTIFY_SOURCE`|2, checked calls: *
Read-only relocations: yes|RELRO segment|yes
Immediate binding: yes|`BIND_NOW`|yes
Position Independent Executable: yes|PIE|yes
EOF_SAID
echo "the release's tables list its $(grep -c '^| `' "$release/release-files.md") files and the hardening of its $(grep -c '^| `' "$release/hardening.md") programs"
