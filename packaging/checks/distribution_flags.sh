#!/bin/sh
# Checks that the package build takes a distribution's own flags, with their own level of _FORTIFY_SOURCE, warnings as errors.
# Usage: packaging/checks/distribution_flags.sh
# Needs: dpkg-buildflags=dpkg-dev
# Debian's flags, and those of distributions that set the level through
# -Wp, each in a tree of its own that the check removes.
set -eu
# shellcheck source=support/report.sh
. "$(dirname "$0")/../../support/report.sh"
# shellcheck source=support/need.sh
. "$(dirname "$0")/../../support/need.sh"
begin_check "$#" -eq 0
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for distribution in debian wp; do
	case $distribution in
	debian) flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" ;;
	wp) flags="-O2 -Wp,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS -fstack-protector-strong" ;;
	esac
	cmake --preset package -B "$scratch/flags-$distribution" -DCMAKE_CXX_FLAGS="$flags" \
		-DWORDPAGE_WARNINGS_AS_ERRORS=ON >/dev/null
	cmake --build "$scratch/flags-$distribution" --parallel --target wordpage
done
echo "the package builds with Debian's flags and with -Wp,-D_FORTIFY_SOURCE=3, warnings as errors"
