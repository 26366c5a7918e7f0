#!/bin/sh
# Prints the hardening table of the release, a row for each package tree named: what its program has.
# Usage: packaging/hardening.sh TREE...
# What the compiler was told comes from the tree's compile commands; what
# the program holds, from its ELF headers, dynamic section and notes, or
# its PE header, and from the undefined symbols of its objects.
set -eu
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
		if nm -u "$object" | grep -q '__stack_chk_fail'; then protector=yes; fi
		checked="$checked $(nm -u "$object" | awk '$2 ~ /^__.*_chk$/ && $2 !~ /^__stack_chk/ { print $2 }')"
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
	if file -b "$program" | grep -q '^PE'; then
		clash="— (Windows probes large frames itself)"
		aslr=no
		objdump -p "$program" | grep -q 'DYNAMIC_BASE' && aslr="yes (DYNAMIC_BASE)"
		nx=no
		objdump -p "$program" | grep -q 'NX_COMPAT' && nx=yes
		echo "| $names | $protector | $fortify | $clash | — (PE) | — (PE) | $aslr | NX: $nx |"
		continue
	fi
	relro=no
	readelf -lW "$program" | grep -q 'GNU_RELRO' && relro=yes
	if readelf -dW "$program" | grep -q 'There is no dynamic section'; then
		now="— (static, nothing to bind)"
	else
		now=no
		readelf -dW "$program" | grep -q 'BIND_NOW\|Flags:.* NOW' && now=yes
	fi
	pie=no
	readelf -hW "$program" | grep -q 'Type: *DYN' && pie=yes
	marks=$(readelf -nW "$program" | sed -n 's/^ *Properties: *\(x86\|AArch64\) feature: *//p' | paste -sd' ' -)
	echo "| $names | $protector | $fortify | $clash | $relro | $now | $pie | ${marks:-none} |"
done
