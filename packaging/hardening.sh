#!/bin/sh
# Prints the hardening table of the release, a row for each package tree named: what its program has.
# Usage: packaging/hardening.sh TREE...
# What the compiler was told comes from the tree's compile commands; what
# the program holds, from its ELF headers, dynamic section and notes, or
# its PE header, and from the undefined symbols of its objects.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../support/need.sh"
need_all nm=binutils readelf=binutils objdump=binutils file=file
# Each tool's output is taken whole before it is searched, so that a tool
# that fails stops the script rather than reading as a "no".
has() { printf '%s\n' "$1" | grep -q "$2"; }
# shellcheck disable=SC2016 # the backquotes are markdown's
echo '| files | stack protector | `_FORTIFY_SOURCE` | stack-clash protection | RELRO segment | `BIND_NOW` | PIE | CET / BTI marks |'
echo '|---|---|---|---|---|---|---|---|'
for tree; do
	# shellcheck disable=SC2016 # the backquotes are markdown's
	names=$(cat "$tree"/package-files-*.txt | sed 's/.*/`&`/' | paste -sd, - | sed 's/,/, /g')
	program=$tree/wordpage
	[ -f "$program" ] || program=$tree/wordpage.exe
	commands=$tree/compile_commands.json
	objects=$(find "$tree/CMakeFiles/wordpage.dir" "$tree/CMakeFiles/wordpage_core.dir" \
		-name '*.o' -o -name '*.obj')
	protector=no
	checked=""
	for object in $objects; do
		undefined=$(nm -u "$object")
		if has "$undefined" '__stack_chk_fail'; then protector=yes; fi
		checked="$checked $(printf '%s\n' "$undefined" | awk '$2 ~ /^__.*_chk$/ && $2 !~ /^__stack_chk/ { print $2 }')"
	done
	# The level asks the C library for its checked calls where the compiler
	# cannot prove a call safe; musl has none, so its programs call none.
	# shellcheck disable=SC2016,SC2086 # the backquotes are markdown's; the names split into words
	checked=$(printf '%s\n' $checked | sort -u | sed '/^$/d; s/.*/`&`/' | paste -sd, - | sed 's/,/, /g')
	fortify=no
	if grep -q -- '-D_FORTIFY_SOURCE=2 ' "$commands" && grep -q -- ' -O[123s] ' "$commands"; then
		fortify="2, ${checked:+checked calls: $checked}"
		[ -n "$checked" ] || fortify="2, no checked call"
	fi
	clash=no
	grep -q -- '-fstack-clash-protection' "$commands" && clash=yes
	kind=$(file -b "$program")
	if has "$kind" '^PE'; then
		clash="— (Windows probes large frames itself)"
		aslr=no
		pe=$(objdump -p "$program")
		has "$pe" 'DYNAMIC_BASE' && aslr="yes (DYNAMIC_BASE)"
		nx=no
		has "$pe" 'NX_COMPAT' && nx=yes
		echo "| $names | $protector | $fortify | $clash | — (PE) | — (PE) | $aslr | NX: $nx |"
		continue
	fi
	relro=no
	segments=$(readelf -lW "$program")
	dynamic=$(readelf -dW "$program")
	header=$(readelf -hW "$program")
	notes=$(readelf -nW "$program")
	has "$segments" 'GNU_RELRO' && relro=yes
	if has "$dynamic" 'There is no dynamic section'; then
		now="— (static, nothing to bind)"
	else
		now=no
		has "$dynamic" 'BIND_NOW\|Flags:.* NOW' && now=yes
	fi
	pie=no
	has "$header" 'Type: *DYN' && pie=yes
	marks=$(printf '%s\n' "$notes" | sed -n 's/^ *Properties: *\(x86\|AArch64\) feature: *//p' | paste -sd' ' -)
	echo "| $names | $protector | $fortify | $clash | $relro | $now | $pie | ${marks:-none} |"
done
