// Tests of the page the program prints: its words, the second it is the
// page of, and the one write that hands it over.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using named_cases::by_name;
using named_cases::PrintTo;

TEST(Program, PrintsFiveHundredWordsOfTheNineteenLettersAndNothingElse)
{
	Child child;
	run_program(child, {.input = Stream::null});
	ASSERT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	const std::string &out = child.out;
	EXPECT_EQ(blanks(out), 500U);
	ASSERT_FALSE(out.empty());
	EXPECT_EQ(out.back(), ' ');
	EXPECT_EQ(out.find_first_not_of("bcdghklmnprstw aeiou"), std::string::npos) << out;
	std::size_t longest = 0;
	for (std::size_t word_start = 0, blank;
	     (blank = out.find(' ', word_start)) != std::string::npos; word_start = blank + 1)
		longest = std::max(longest, blank - word_start);
	EXPECT_LE(longest, 9U);
}

struct Variation {
	const char *name;
	Launch launch;
};

class PageOfTheSecond : public ::testing::TestWithParam<Variation>
{
};

// The page depends on the second a run starts in and on nothing else: not on
// arguments and not on the environment.  Two runs in one second therefore
// print the same page.
TEST_P(PageOfTheSecond, IsWhatTheProgramPrints)
{
	Launch launch = GetParam().launch;
	launch.input = Stream::null;
	const std::time_t before = precise_second();
	Child child;
	run_program(child, launch);
	const std::time_t after = precise_second();
	ASSERT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	EXPECT_TRUE(is_page_of_a_second(child.out, before, after));
}

INSTANTIATE_TEST_SUITE_P(
    Variations, PageOfTheSecond,
    ::testing::Values(
	Variation{"Plain", {}},
	Variation{"WithArguments", {.arguments = {"-h", "--version", "page.txt", "-", ""}}},
	Variation{"WithEmptyEnvironment", {.environment = std::vector<std::string>{}}},
	Variation{
	    "WithLocaleAndOtherSettings",
	    {.environment = std::vector<std::string>{"LANG=de_DE.UTF-8", "LC_ALL=tr_TR.UTF-8",
						     "TZ=Pacific/Kiritimati", "COLUMNS=7",
						     "POSIXLY_CORRECT=1", "HOME=/nonexistent"}}}),
    by_name);

// A run that starts in the first milliseconds of a second prints the page
// of that second, as date shows it, not of the second before.
TEST(Program, PrintsThePageOfTheSecondJustAfterTheSecondTurns)
{
	for (int round = 0; round < 3; ++round) {
		const std::time_t previous = precise_second();
		std::time_t before = previous;
		while (before == previous)
			before = precise_second();
		Child child;
		run_program(child, {.input = Stream::null});
		const std::time_t after = precise_second();
		ASSERT_EQ(child.status, 0);
		EXPECT_TRUE(is_page_of_a_second(child.out, before, after));
	}
}

struct Destination {
	const char *name;
	Stream output;
};

class OneWrite : public NativeOnly<::testing::TestWithParam<Destination>>
{
};

// The page reaches the system in one call, whatever standard output is, so
// that a reader never sees part of it.
TEST_P(OneWrite, HandsTheWholePageToTheSystemInOneCall)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty())
		GTEST_SKIP() << why;
	const TemporaryDirectory directory;
	const std::string log = directory.path + "/strace.log";
	const std::string file = directory.path + "/page.txt";
	const Stream output = GetParam().output;
	// A leak checker cannot work under a tracer; the sanitized build has one.
	Launch launch{.arguments = {"-qq", "-o", log, "-e", "trace=write,writev", "-E",
				    "ASAN_OPTIONS=detect_leaks=0", program_command.front()},
		      .input = output == Stream::terminal ? Stream::terminal : Stream::null,
		      .output = output,
		      .output_path = file};
	Child child;
	start(child, strace, launch);
	if (output == Stream::terminal) {
		ASSERT_TRUE(read_until(child, holds_whole_page));
		ASSERT_TRUE(send(child, "x\r"));
	}
	ASSERT_TRUE(wait_for_exit(child));
	ASSERT_EQ(child.status, 0) << child.err;

	const std::string page = output == Stream::file ? read_file(file) : child.out;
	// Keep only the page: a terminal echoes what the test typed.
	std::size_t seen = 0;
	std::size_t length = 0;
	while (length < page.size() && seen < 500)
		seen += page[length++] == ' ' ? 1U : 0U;
	ASSERT_EQ(seen, 500U);

	std::vector<std::string> writes;
	std::istringstream trace(read_file(log));
	for (std::string line; std::getline(trace, line);)
		if (line.starts_with("write(1,") || line.starts_with("writev(1,"))
			writes.push_back(line);
	ASSERT_EQ(writes.size(), 1U) << ::testing::PrintToString(writes);
	EXPECT_TRUE(writes.front().ends_with(" = " + std::to_string(length))) << writes.front();
}

INSTANTIATE_TEST_SUITE_P(Destinations, OneWrite,
			 ::testing::Values(Destination{"Pipe", Stream::pipe},
					   Destination{"RegularFile", Stream::file},
					   Destination{"Terminal", Stream::terminal}),
			 by_name);

} // namespace
