#!/bin/sh
# Prints, for each package tree named, a row of the hardening table in packaging/README.md: what its program has.
# Usage: packaging/hardening.sh TREE...
# What the compiler was told comes from the tree's compile commands; what
# the program holds, from its ELF headers, dynamic section and notes, or
# its PE header, and from the undefined symbols of its objects.
set -eu
# shellcheck source=.ci/common.sh
. "$(dirname "$0")/../.ci/common.sh"
need_all nm=binutils readelf=binutils objdump=binutils file=file
# Each tool's output is taken whole before it is searched, so that a tool
# that fails stops the script rather than reading as a "no".
has() { printf '%s\n' "$1" | grep -q "$2"; }
for tree; do
	# shellcheck disable=SC2016 # the backquotes are markdown's
	names=$(cat "$tree"/package-files-*.txt | sed 's/.*/`&`/' | paste -sd, - | sed 's/,/, /g')
	program=$tree/wordpage
	[ -f "$program" ] || program=$tree/wordpage.exe
	commands=$tree/compile_commands.json
	objects=$(find "$tree/CMakeFiles/wordpage.dir" "$tree/CMakeFiles/wordpage_core.dir" \
		-name '*.o' -o -name '*.obj')
	protector=no
	for object in $objects; do
		undefined=$(nm -u "$object")
		if has "$undefined" '__stack_chk_fail'; then protector=yes; fi
	done
	fortify=no
	grep -q -- '-D_FORTIFY_SOURCE=2 ' "$commands" && grep -q -- ' -O[123s] ' "$commands" && fortify=2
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
