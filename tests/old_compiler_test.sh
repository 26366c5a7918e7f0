#!/bin/sh
# A configure refuses a compiler older than the program's C++20 needs, and
# names the version found and the one needed; GCC 11, the oldest supported,
# goes on.  The build's own g++ poses as the version the case names, through
# the macros that CMake reads the version from.
# Usage: old_compiler_test.sh CASE CMAKE SOURCE_DIR GXX
#   CASE: refuses-gcc-10 or accepts-gcc-11
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../support/report.sh"
case_name=$1
cmake=$2
source_dir=$3
compiler=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
major=${case_name##*-}
cat >"$scratch/g++-$major" <<STANDIN
#!/bin/sh
exec "$compiler" -U__GNUC__ -D__GNUC__=$major "\$@"
STANDIN
chmod +x "$scratch/g++-$major"
status=0
env -u CXX -u CXXFLAGS "$cmake" -S "$source_dir" -B "$scratch/build" -DCMAKE_CXX_COMPILER="$scratch/g++-$major" \
	-DBUILD_TESTING=OFF >"$scratch/output" 2>&1 || status=$?
fail_log=$scratch/output
grep -q "The CXX compiler identification is GNU $major\." "$scratch/output" ||
	fail "the stand-in does not pass for GCC $major"
case $case_name in
accepts-*)
	[ "$status" -eq 0 ] || fail "the configure refused GCC $major"
	;;
refuses-*)
	[ "$status" -ne 0 ] || fail "the configure went on with GCC $major"
	message=$(joined "$scratch/output")
	for phrase in "needs a C++20 compiler, GCC 11 or Clang 14 or later" "is GNU $major."; do
		case $message in
		*"$phrase"*) ;;
		*) fail "the message does not say: $phrase" ;;
		esac
	done
	;;
esac
