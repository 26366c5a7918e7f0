// The one rule by which every test skips a case, for the tests of the parts
// and of the whole program alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// Whether the checks run in continuous integration, which has every tool,
// so that a check that cannot run there fails rather than skips.
inline bool in_ci()
{
	const char *const ci = std::getenv("CI");
	return ci != nullptr && std::string_view(ci) == "true";
}

// Every skip of every test follows one rule, so that continuous integration
// (CI=true) passes only where each case that applies to its builds has run;
// no test calls GTEST_SKIP() itself.
// - A case that cannot run on this machine, for want of a tool, a device,
//   a permission, a call of its system or a feature of its processor, is
//   skipped saying why, and fails
//   under CI=true, which has them all: SKIP_FOR(reason).
// - A case that does not apply to the program this build makes (run under
//   an emulator, linked statically or dynamically, sanitized) is known by
//   the build's own constants, the same on every machine, and runs in the
//   builds it applies to: SKIP_UNLESS_BUILT_FOR(applies, reason) skips it,
//   under CI=true too, where applies, which must be a constant, is false.
// Either says "skipped: " and why, which make's list of skipped tests names.
#define SKIP_FOR(reason)                                                                           \
	do {                                                                                       \
		if (in_ci())                                                                       \
			FAIL() << "cannot run: " << (reason);                                      \
		GTEST_SKIP() << "skipped: " << (reason);                                           \
	} while (false)
#define SKIP_UNLESS_BUILT_FOR(applies, reason)                                                     \
	do {                                                                                       \
		if constexpr (!(applies))                                                          \
			GTEST_SKIP() << "skipped: not for this build: " << (reason);               \
	} while (false)
