// Names each case of a table of tests, in the test's name and in its failures.
#pragma once

#include <ostream>
#include <string>

namespace named_cases
{

// A case named by its name member, or by what name_of, beside the case,
// makes of its values.
template <typename Case>
concept HasName = requires(const Case &c)
{
	c.name;
};

template <typename Case>
concept NamedByValues = requires(const Case &c)
{
	name_of(c);
};

template <typename Case>
concept Named = HasName<Case> || NamedByValues<Case>;

template <Named Case>
std::string case_name(const Case &c)
{
	if constexpr (HasName<Case>)
		return std::string(c.name);
	else
		return name_of(c);
}

// GoogleTest finds this through the case's namespace, which takes it in
// below, so that a failure says which case.
template <Named Case>
void PrintTo(const Case &c, std::ostream *out)
{
	*out << case_name(c);
}

// The last argument of INSTANTIATE_TEST_SUITE_P, which names each test
// after its case.
inline constexpr auto by_name = [](const auto &test) { return case_name(test.param); };

} // namespace named_cases

// Every unnamed namespace of a file is one and the same, so the cases that
// a test file declares in its own find PrintTo through their namespace,
// with no using of their own.
namespace // NOLINT(cert-dcl59-cpp,google-build-namespaces)
{
using named_cases::by_name;
using named_cases::PrintTo;
} // namespace
