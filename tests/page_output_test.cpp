// Tests of the page the program prints: its words, the second it is the
// page of, and the one write that hands it over.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace
{

TEST(Program, PrintsFiveHundredWordsOfTheNineteenLettersAndNothingElse)
{
	Child child;
	run_program(child, {.input = StreamKind::null});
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
	launch.input = StreamKind::null;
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
		run_program(child, {.input = StreamKind::null});
		const std::time_t after = precise_second();
		ASSERT_EQ(child.status, 0);
		EXPECT_TRUE(is_page_of_a_second(child.out, before, after));
	}
}

struct Destination {
	const char *name;
	StreamKind output;
};

// Only the case of a terminal needs one.
class OneWrite : public NativeOnly<::testing::TestWithParam<Destination>>
{
      protected:
	void SetUp() override
	{
		NativeOnly::SetUp();
		if (IsSkipped() || GetParam().output != StreamKind::terminal)
			return;
		if (const std::string why = why_unavailable(StreamKind::terminal); !why.empty())
			SKIP_FOR(why);
	}
};

// The page reaches the system in one call, whatever standard output is, so
// that a reader never sees part of it.
TEST_P(OneWrite, HandsTheWholePageToTheSystemInOneCall)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty())
		SKIP_FOR(why);
	const TemporaryDirectory directory;
	const std::string log = directory.path + "/strace.log";
	const std::string file = directory.path + "/page.txt";
	const StreamKind output = GetParam().output;
	Child child;
	start_traced(
	    child, log, {"-e", "trace=write,writev"},
	    {.input = output == StreamKind::terminal ? StreamKind::terminal : StreamKind::null,
	     .output = output == StreamKind::file ? file_at(file) : output});
	if (output == StreamKind::terminal) {
		ASSERT_TRUE(read_until(child, holds_whole_page));
		ASSERT_TRUE(send(child, "x\r"));
	}
	ASSERT_TRUE(wait_for_exit(child));
	ASSERT_EQ(child.status, 0) << child.err;

	const std::string page = output == StreamKind::file ? read_file(file) : child.out;
	// Keep only the page: a terminal echoes what the test typed.
	std::size_t seen = 0;
	std::size_t length = 0;
	while (length < page.size() && seen < 500)
		seen += page[length++] == ' ' ? 1U : 0U;
	ASSERT_EQ(seen, 500U);

	const std::vector<std::string> writes = traced_calls(log, [](const std::string &line) {
		return line.starts_with("write(1,") || line.starts_with("writev(1,");
	});
	ASSERT_EQ(writes.size(), 1U) << ::testing::PrintToString(writes);
	EXPECT_TRUE(writes.front().ends_with(" = " + std::to_string(length))) << writes.front();
}

INSTANTIATE_TEST_SUITE_P(Destinations, OneWrite,
			 ::testing::Values(Destination{"Pipe", StreamKind::pipe},
					   Destination{"RegularFile", StreamKind::file},
					   Destination{"Terminal", StreamKind::terminal}),
			 by_name);

} // namespace
