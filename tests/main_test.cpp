// Tests of the program as its users run it: through pipes, files and a terminal.
#include "child_process.hpp"
#include "los.hpp"
#include "page.hpp"
#include "source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const std::string program = WORDPAGE_PROGRAM;

using namespace std::chrono_literals;

// Long enough for a program that wrongly ended to have been seen ending.
constexpr auto settle = 300ms;

bool holds_whole_page(const Child &child)
{
	return std::count(child.out.begin(), child.out.end(), ' ') >= 500;
}

// Each table of cases names its cases: a failure and a test's name say
// which case it was.
template <typename Case>
requires requires(const Case &c)
{
	c.name;
}
void PrintTo(const Case &c, std::ostream *out)
{
	*out << c.name;
}

const auto by_name = [](const auto &test) { return std::string(test.param.name); };

std::string page_of_second(std::time_t second)
{
	seed_source(static_cast<unsigned>(second));
	const Page page = make_page(los);
	return std::string(page.text());
}

TEST(Program, PrintsFiveHundredWordsOfTheNineteenLettersAndNothingElse)
{
	Child child;
	run(child, program, {.input = Stream::null});
	ASSERT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	const std::string &out = child.out;
	EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 500);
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

class SameSecond : public ::testing::TestWithParam<Variation>
{
};

// The page depends on the second a run starts in and on nothing else: not on
// arguments, not on the environment, not on another run.
TEST_P(SameSecond, PrintsThePageOfTheSecondItStartedIn)
{
	Launch launch = GetParam().launch;
	launch.input = Stream::null;
	// A run that straddles a second boundary proves nothing; try again.
	for (int attempt = 0; attempt < 10; ++attempt) {
		const std::time_t before = std::time(nullptr);
		Child child;
		run(child, program, launch);
		if (std::time(nullptr) != before)
			continue;
		ASSERT_EQ(child.status, 0);
		EXPECT_EQ(child.err, "");
		EXPECT_EQ(child.out, page_of_second(before));
		return;
	}
	FAIL() << "no run stayed within one second";
}

INSTANTIATE_TEST_SUITE_P(
    Variations, SameSecond,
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

TEST(Program, TwoRunsInTheSameSecondPrintTheSamePage)
{
	for (int attempt = 0; attempt < 10; ++attempt) {
		const std::time_t before = std::time(nullptr);
		Child first;
		Child second;
		run(first, program, {.input = Stream::null});
		run(second, program, {.input = Stream::null});
		if (std::time(nullptr) != before)
			continue;
		ASSERT_TRUE(holds_whole_page(first));
		EXPECT_EQ(first.out, second.out);
		return;
	}
	FAIL() << "no two runs stayed within one second";
}

TEST(Program, WholePageCanBeReadBeforeAnyKeyIsSent)
{
	Child child;
	start(child, program, {});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	ASSERT_TRUE(send(child, "q"));
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(std::count(child.out.begin(), child.out.end(), ' '), 500);
}

struct Input {
	const char *name;
	std::string bytes;
	bool ends_the_wait;
};

class Wait : public ::testing::TestWithParam<Input>
{
};

TEST_P(Wait, EndsAtTheFirstNonBlankByteOrAtTheEndOfInput)
{
	const Input &input = GetParam();
	Child child;
	start(child, program, {});
	ASSERT_TRUE(read_until(child, holds_whole_page));
	ASSERT_TRUE(send(child, input.bytes));
	if (!input.ends_the_wait) {
		EXPECT_TRUE(still_running_after(child, settle)) << "blank input ended the wait";
		close_input(child);
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, Wait,
			 ::testing::Values(Input{"Nothing", "", false},
					   Input{"OnlyWhiteSpace", " \t\n\v\f\r \n\n", false},
					   Input{"Letter", "x", true},
					   Input{"LetterAfterWhiteSpace", "\n \t\r\nk", true},
					   Input{"Digit", "7", true},
					   Input{"Nul", std::string(1, '\0'), true},
					   Input{"ByteAbove127", "\xff", true},
					   Input{"Escape", "\x1b", true}),
			 by_name);

TEST(Program, ClosedOrEmptyInputEndsTheWaitAtOnce)
{
	for (const Stream input : {Stream::closed, Stream::null, Stream::pipe}) {
		Child child;
		run(child, program, {.input = input});
		ASSERT_TRUE(child.status.has_value()) << "still waiting";
		EXPECT_EQ(child.status, 0);
		EXPECT_TRUE(holds_whole_page(child));
		EXPECT_EQ(child.err, "");
	}
}

TEST(Program, TerminalShowsThePageBeforeTheWaitAndOnlyALineWithALetterEndsIt)
{
	Child child;
	start(child, program, {.input = Stream::terminal, .output = Stream::terminal});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_EQ(std::count(child.out.begin(), child.out.end(), ' '), 500);
	EXPECT_EQ(child.out.back(), ' ');
	EXPECT_TRUE(still_running_after(child, settle));
	// The terminal hands over a line at a time, so a key needs its Enter.
	ASSERT_TRUE(send(child, "\r"));
	EXPECT_TRUE(still_running_after(child, settle)) << "Enter alone ended the wait";
	ASSERT_TRUE(send(child, "  y\r"));
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 0);
}

struct Failure {
	const char *name;
	Stream output;
	int error;
};

class WriteError : public ::testing::TestWithParam<Failure>
{
};

TEST_P(WriteError, IsReportedOnceThenTheProgramWaitsAndFails)
{
	const Failure &failure = GetParam();
	const std::string line =
	    std::string("wordpage: write error: ") + std::strerror(failure.error) + "\n";
	Child child;
	start(child, program, {.output = failure.output});
	ASSERT_TRUE(read_until(
	    child, [](const Child &c) { return c.err.find('\n') != std::string::npos; }));
	EXPECT_TRUE(still_running_after(child, settle)) << "did not wait";
	EXPECT_EQ(child.err, line);
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 1);
	EXPECT_EQ(child.err, line);
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteError,
			 ::testing::Values(Failure{"FullDevice", Stream::full, ENOSPC},
					   Failure{"ClosedOutput", Stream::closed, EBADF}),
			 by_name);

TEST(Program, ReaderThatHasGoneEndsItByTheBrokenPipeSignal)
{
	Child child;
	run(child, program, {.input = Stream::null, .output = Stream::broken_pipe});
	EXPECT_EQ(child.status, 128 + SIGPIPE);
	EXPECT_EQ(child.err, "");
}

struct Destination {
	const char *name;
	Stream output;
};

class OneWrite : public ::testing::TestWithParam<Destination>
{
};

// The page reaches the system in one call, whatever standard output is, so
// that a reader never sees part of it.
TEST_P(OneWrite, HandsTheWholePageToTheSystemInOneCall)
{
	const std::string strace = find_program("strace");
	if (strace.empty())
		GTEST_SKIP() << "strace is not installed";
	const std::string directory = ::testing::TempDir();
	const std::string log = directory + "wordpage-strace-" + GetParam().name + ".log";
	const std::string file = directory + "wordpage-page-" + GetParam().name + ".txt";
	const Stream output = GetParam().output;
	// A leak checker cannot work under a tracer; the sanitized build has one.
	Launch launch{.arguments = {"-qq", "-o", log, "-e", "trace=write,writev", "-E",
				    "ASAN_OPTIONS=detect_leaks=0", program},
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

	std::string page = child.out;
	if (output == Stream::file) {
		std::ifstream in(file, std::ios::binary);
		page.assign(std::istreambuf_iterator<char>(in), {});
	}
	// Keep only the page: a terminal echoes what the test typed.
	std::size_t blanks = 0;
	std::size_t length = 0;
	while (length < page.size() && blanks < 500)
		blanks += page[length++] == ' ' ? 1U : 0U;
	ASSERT_EQ(blanks, 500U);

	std::ifstream trace(log);
	std::vector<std::string> writes;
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
