// Tests of the program as its users run it: through pipes, files and a terminal.
#include "child_process.hpp"
#include "page_of_seed.hpp"
#include "program_command.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace
{

const std::string emulator = emulator_path;
const std::string shell = shell_path;
const std::string strace = strace_path;

using namespace std::chrono_literals;

// Long enough for a program that wrongly ended to have been seen ending.
constexpr auto settle = 300ms;
// A program that ends "at once" is done well within this, even sanitized.
constexpr auto at_once = 2000ms;

std::size_t blanks(std::string_view text)
{
	return static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
}

bool holds_whole_page(const Child &child)
{
	return blanks(child.out) >= 500;
}

// Launches program_command.front() so that it runs the program, through
// the emulator if there is one, with launch's arguments after it.
Launch with_program(Launch launch)
{
	launch.arguments.insert(launch.arguments.begin(), program_command.begin() + 1,
				program_command.end());
	return launch;
}

void start_program(Child &child, const Launch &launch)
{
	start(child, program_command.front(), with_program(launch));
}

void run_program(Child &child, const Launch &launch)
{
	run(child, program_command.front(), with_program(launch));
}

// The line that reports a failed write for the reason error.
std::string error_line(int error)
{
	return std::string("wordpage: write error: ") + std::strerror(error) + "\n";
}

// Whether text is the program's one error line for error.  A program on
// another C library than the tests' words some reasons its own way, so
// there only the form of the line is checked.
::testing::AssertionResult is_error_line(std::string_view text, int error)
{
	const std::string expected = error_line(error);
	if (text == expected)
		return ::testing::AssertionSuccess();
	constexpr std::string_view prefix = "wordpage: write error: ";
	if (!std::string_view(program_c_library).empty() && text.size() > prefix.size() + 1 &&
	    text.starts_with(prefix) && text.find('\n') == text.size() - 1)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "not the line \"" << expected << "\": \"" << text << "\"";
}

// Launches the shell with script, which runs the program as "$@", with
// more arguments before the program's.
Launch with_script(std::string script, std::vector<std::string> before_program = {})
{
	Launch launch{.arguments = {"-c", std::move(script), "sh"}};
	launch.arguments.insert(launch.arguments.end(), before_program.begin(),
				before_program.end());
	launch.arguments.insert(launch.arguments.end(), program_command.begin(),
				program_command.end());
	return launch;
}

// A terminal and a tracer act on the process they start, which under an
// emulator is the emulator rather than the program.
const std::string native_only = "runs only where the program runs natively, not under " + emulator;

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
	const Page page = page_of_seed(static_cast<std::uint32_t>(second));
	return std::string(page.text());
}

// The second of the clock that date shows.  time() may read a coarse clock
// that turns over some milliseconds late, which would make a correct page
// look like the page of the wrong second.
std::time_t precise_second()
{
	timespec now{};
	if (clock_gettime(CLOCK_REALTIME, &now) == -1)
		throw std::system_error(errno, std::generic_category(), "clock_gettime");
	return now.tv_sec;
}

// Whether text is the page of a second from first to last: a run that
// straddles a second boundary may have started in either.
::testing::AssertionResult is_page_of_a_second(std::string_view text, std::time_t first,
					       std::time_t last)
{
	for (std::time_t second = first; second <= last; ++second)
		if (text == page_of_second(second))
			return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "not the page of any second from " << first << " to " << last << ": " << text;
}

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

struct Input {
	const char *name;
	std::string bytes;
	bool ends_the_wait;
};

class Wait : public ::testing::TestWithParam<Input>
{
};

// The whole page is there before anything is sent; then only a byte that is
// not white space ends the wait.
TEST_P(Wait, EndsAtTheFirstNonBlankByteOrAtTheEndOfInput)
{
	const Input &input = GetParam();
	Child child;
	start_program(child, {});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	ASSERT_TRUE(send(child, input.bytes));
	if (!input.ends_the_wait) {
		EXPECT_TRUE(still_running_after(child, settle)) << "blank input ended the wait";
		close_input(child);
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	EXPECT_EQ(blanks(child.out), 500U);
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

struct EndOfInput {
	const char *name;
	Launch launch;
};

class EndOfInputOrError : public ::testing::TestWithParam<EndOfInput>
{
};

TEST_P(EndOfInputOrError, EndsTheWaitAtOnce)
{
	Child child;
	start_program(child, GetParam().launch);
	close_input(child);
	ASSERT_TRUE(wait_for_exit(child, at_once)) << "still waiting";
	EXPECT_EQ(child.status, 0);
	EXPECT_TRUE(holds_whole_page(child));
	EXPECT_EQ(child.err, "");
}

// A directory cannot be read; that ends the wait as the end of input does.
INSTANTIATE_TEST_SUITE_P(Inputs, EndOfInputOrError,
			 ::testing::Values(EndOfInput{"Closed", {.input = Stream::closed}},
					   EndOfInput{"Null", {.input = Stream::null}},
					   EndOfInput{"EmptyPipe", {.input = Stream::pipe}},
					   EndOfInput{"Directory",
						      {.input = Stream::file, .input_path = "/"}}),
			 by_name);

struct Leftover {
	const char *name;
	Stream input;
	// A shell script that runs the program as "$@", then reads on.
	std::string script;
	// Sent through a pipe or the terminal, or the content of a file input.
	std::string bytes;
	std::string expected;
};

class RestOfInput : public ::testing::TestWithParam<Leftover>
{
};

// The wait takes the key and no more, so whatever reads the same input next
// gets the rest; a terminal gives up the line that holds the key.
TEST_P(RestOfInput, StaysForTheNextReader)
{
	const Leftover &leftover = GetParam();
	if (leftover.input == Stream::terminal && !emulator.empty())
		GTEST_SKIP() << native_only;
	const TemporaryDirectory directory;
	Launch launch = with_script(leftover.script);
	launch.input = leftover.input;
	if (leftover.input == Stream::terminal)
		launch.output = Stream::terminal;
	if (leftover.input == Stream::file) {
		launch.input_path = directory.path + "/input";
		write_file(launch.input_path, leftover.bytes);
	}
	Child child;
	start(child, shell, launch);
	if (leftover.input == Stream::terminal) {
		ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
		ASSERT_TRUE(send(child, leftover.bytes));
	} else if (leftover.input == Stream::pipe) {
		ASSERT_TRUE(send(child, leftover.bytes));
		close_input(child);
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	if (leftover.input == Stream::terminal)
		EXPECT_TRUE(child.out.ends_with(leftover.expected)) << child.out;
	else
		EXPECT_EQ(child.out, leftover.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RestOfInput,
    ::testing::Values(
	Leftover{"Pipe", Stream::pipe, R"("$@" >/dev/null; cat)",
		 "\n\t x rest of line\nnext line\n", " rest of line\nnext line\n"},
	Leftover{"RegularFile", Stream::file, R"("$@" >/dev/null; cat)",
		 "\n\t x rest of line\nnext line\n", " rest of line\nnext line\n"},
	Leftover{"HereDocument", Stream::null,
		 "{ \"$@\" >/dev/null; read -r line; printf '[%s]' \"$line\"; } <<EOF\n"
		 "\n\t x rest of line\nnext line\nEOF\n",
		 "", "[rest of line]"},
	Leftover{"Terminal", Stream::terminal, R"("$@"; read -r line; printf '[%s]' "$line")",
		 "  x rest of line\rnext line\r", "[next line]"}),
    by_name);

TEST(Program, NonBlockingInputWithNothingYetKeepsWaitingForTheKey)
{
	Child child;
	start_program(child, {.input = Stream::nonblocking_pipe});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle))
	    << "an input with nothing yet ended the wait";
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child)) << "the key did not end the wait";
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
}

TEST(Program, NonBlockingFullOutputGetsTheWholePageOnceDrained)
{
	const std::time_t before = precise_second();
	Child child;
	start_program(child, {.input = Stream::null, .output = Stream::nonblocking_pipe});
	ASSERT_GT(child.filler, 0U);
	// The program meets the full pipe, then the reader takes a block at a
	// time, slowly.
	std::this_thread::sleep_for(100ms);
	for (int slice = 0; slice < 1000 && read_some(child, 20ms); ++slice)
		std::this_thread::sleep_for(5ms);
	ASSERT_TRUE(wait_for_exit(child));
	const std::time_t after = precise_second();
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	ASSERT_GE(child.out.size(), child.filler);
	EXPECT_EQ(child.out.find_first_not_of('.'), child.filler);
	EXPECT_TRUE(
	    is_page_of_a_second(std::string_view(child.out).substr(child.filler), before, after));
}

TEST(Program, TerminalShowsThePageBeforeTheWaitAndOnlyALineWithALetterEndsIt)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	Child child;
	start_program(child, {.input = Stream::terminal, .output = Stream::terminal});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_EQ(blanks(child.out), 500U);
	EXPECT_EQ(child.out.back(), ' ');
	EXPECT_TRUE(still_running_after(child, settle));
	// The terminal hands over a line at a time, so a key needs its Enter.
	ASSERT_TRUE(send(child, "\r"));
	EXPECT_TRUE(still_running_after(child, settle)) << "Enter alone ended the wait";
	ASSERT_TRUE(send(child, "  y\r"));
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 0);
}

class CanonicalTerminal : public ::testing::TestWithParam<Input>
{
};

// In canonical mode the terminal hands over whole lines: a line of white
// space does not end the wait, a line with a key does, and so does the
// end-of-file character at the start of a line, which makes a read of
// nothing.  After other bytes it only hands them over.
TEST_P(CanonicalTerminal, EndsAtALineWithAKeyOrAtTheEndOfFile)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	const Input &input = GetParam();
	Child child;
	start_program(child, {.input = Stream::terminal, .output = Stream::terminal});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	ASSERT_TRUE(send(child, input.bytes));
	if (!input.ends_the_wait) {
		EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended with no key";
		ASSERT_TRUE(send(child, "k\r"));
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, CanonicalTerminal,
			 ::testing::Values(Input{"EnterAlone", "\r", false},
					   Input{"BlanksAndTabsThenEnter", " \t \t\r", false},
					   Input{"EndOfFileAfterBlanks", "  \x04", false},
					   Input{"KeyThenEnter", "  y\r", true},
					   Input{"EndOfFileAtTheStartOfALine", "\x04", true}),
			 by_name);

// A terminal out of canonical mode that hangs up ends the wait: reading
// nothing from it for ever would spin.  The shell and the program ignore
// the hang-up signal, so that the read is what ends the wait.
TEST(Program, TerminalOutOfCanonicalModeThatHangsUpEndsTheWait)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	const TemporaryDirectory directory;
	const std::string status_path = directory.path + "/status";
	Launch launch = with_script(R"(trap '' HUP; status_file=$1; shift
stty -icanon -echo min 0 time 0 || exit; printf '<ready>'
"$@" >/dev/null; echo "$?" >"$status_file")",
				    {status_path});
	launch.input = Stream::terminal;
	launch.output = Stream::terminal;
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(read_until(child, [](const Child &c) {
		return c.out.find("<ready>") != std::string::npos;
	})) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	close(child.terminal);
	child.terminal = -1;
	ASSERT_TRUE(wait_for_exit(child)) << "the program still waits on a terminal that hung up";
	EXPECT_EQ(read_file(status_path), "0\n");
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
	if (failure.output == Stream::full && !has_full_device())
		GTEST_SKIP() << "this system has no /dev/full";
	Child child;
	start_program(child, {.output = failure.output});
	ASSERT_TRUE(read_until(
	    child, [](const Child &c) { return c.err.find('\n') != std::string::npos; }));
	EXPECT_TRUE(still_running_after(child, settle)) << "did not wait";
	EXPECT_TRUE(is_error_line(child.err, failure.error));
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 1);
	EXPECT_TRUE(is_error_line(child.err, failure.error));
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteError,
			 ::testing::Values(Failure{"FullDevice", Stream::full, ENOSPC},
					   Failure{"ClosedOutput", Stream::closed, EBADF}),
			 by_name);

TEST(Program, ReaderThatHasGoneEndsItByTheBrokenPipeSignal)
{
	Child child;
	run_program(child, {.input = Stream::null, .output = Stream::broken_pipe});
	EXPECT_EQ(child.status, 128 + SIGPIPE);
	EXPECT_EQ(child.err, "");
}

struct Ending {
	const char *name;
	// Shell commands that set the program's signals or limits first.
	const char *setup;
	// What standard output is: a pipe, a stream socket or a file.
	Stream output;
	bool socket;
	int signal;
	int error;
};

class OutputThatCannotTakeThePage : public ::testing::TestWithParam<Ending>
{
};

// A reader that has gone, of a pipe or a stream socket, ends the program by
// the broken-pipe signal, and a page past the file-size limit by the
// file-size signal, as with other tools.  Started with the signal ignored,
// the program gets a failed write instead, which it reports.
TEST_P(OutputThatCannotTakeThePage, EndsByTheSignalOrReportsTheFailedWrite)
{
	const Ending &ending = GetParam();
	const TemporaryDirectory directory;
	Launch launch = with_script(std::string(ending.setup) + R"( exec "$@")");
	launch.input = Stream::null;
	launch.output = ending.output;
	launch.output_path = directory.path + "/page.txt";
	std::array<int, 2> ends{-1, -1};
	if (ending.socket) {
		ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0)
		    << std::strerror(errno);
		close(ends[0]);
		launch.output_descriptor = ends[1];
	}
	Child child;
	run(child, shell, launch);
	if (ending.socket)
		close(ends[1]);
	if (ending.signal != 0) {
		EXPECT_EQ(child.status, 128 + ending.signal);
		EXPECT_EQ(child.err, "");
	} else {
		EXPECT_EQ(child.status, 1);
		EXPECT_TRUE(is_error_line(child.err, ending.error));
	}
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputThatCannotTakeThePage,
    ::testing::Values(Ending{"PipeWithoutReader", "", Stream::broken_pipe, false, SIGPIPE, 0},
		      Ending{"PipeWithoutReaderSignalIgnored", "trap '' PIPE;", Stream::broken_pipe,
			     false, 0, EPIPE},
		      Ending{"SocketWithoutReader", "", Stream::descriptor, true, SIGPIPE, 0},
		      Ending{"SocketWithoutReaderSignalIgnored", "trap '' PIPE;",
			     Stream::descriptor, true, 0, EPIPE},
		      Ending{"FileSizeLimit", "ulimit -f 0;", Stream::file, false, SIGXFSZ, 0},
		      Ending{"FileSizeLimitSignalIgnored", "ulimit -f 0; trap '' XFSZ;",
			     Stream::file, false, 0, EFBIG}),
    by_name);

struct Destination {
	const char *name;
	Stream output;
};

class OneWrite : public ::testing::TestWithParam<Destination>
{
};

// Whether strace can trace a child here; a container may forbid it.
bool tracing_is_permitted()
{
	Child child;
	run(child, strace, {.arguments = {"-qq", "-o", "/dev/null", shell, "-c", ":"}});
	return child.status == 0;
}

// The page reaches the system in one call, whatever standard output is, so
// that a reader never sees part of it.
TEST_P(OneWrite, HandsTheWholePageToTheSystemInOneCall)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	if (strace.empty())
		GTEST_SKIP() << "strace is not installed";
	if (!tracing_is_permitted())
		GTEST_SKIP() << "tracing is not permitted here";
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

struct TerminalMode {
	const char *name;
	// The settings for stty, which take the terminal out of canonical mode.
	const char *settings;
};

class NonCanonicalTerminal : public ::testing::TestWithParam<TerminalMode>
{
};

// A terminal out of canonical mode hands over keys as they come, or nothing
// at all when none has come: the wait takes the key alone, leaves the keys
// typed after it for the next reader, and goes on waiting through a read of
// nothing.  Carriage returns pass unchanged, so that what the next reader
// gets is exactly what was typed.
TEST_P(NonCanonicalTerminal, TakesTheKeyAloneAndWaitsThroughEmptyReads)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	const std::string ready = "<ready>";
	Launch launch = with_script(R"(stty $1 || exit; shift; printf '<ready>'
"$@" >/dev/null; status=$?; dd bs=100 count=1 2>/dev/null; printf '<status %s>' "$status")",
				    {GetParam().settings});
	launch.input = Stream::terminal;
	launch.output = Stream::terminal;
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(read_until(child, [&](const Child &c) {
		return c.out.find(ready) != std::string::npos;
	})) << child.out;
	EXPECT_TRUE(still_running_after(child, settle));
	EXPECT_EQ(child.out.find("<status"), std::string::npos)
	    << "the wait ended with no key: " << child.out;
	ASSERT_TRUE(send(child, "\t zebra\rsecond line\r"));
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting: " << child.out;
	EXPECT_TRUE(child.out.ends_with("ebra\rsecond line\r<status 0>")) << child.out;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NonCanonicalTerminal,
    ::testing::Values(TerminalMode{"Raw", "raw -echo"},
		      TerminalMode{"KeyAtATime", "-icanon -echo -icrnl -opost min 1 time 0"},
		      TerminalMode{"NoMinimumNoTime", "-icanon -echo -icrnl -opost min 0 time 0"}),
    by_name);

struct RecordKind {
	const char *name;
	int type;
};

class RecordInput : public ::testing::TestWithParam<RecordKind>
{
};

// A read from a record input takes one whole record, and drops what does
// not fit: the wait reads whole records, so that it sees a key after white
// space inside one, and the records after the key's stay whole.
TEST_P(RecordInput, FindsTheKeyInsideARecordAndLeavesTheNextRecordsWhole)
{
	std::array<int, 2> ends{-1, -1};
	ASSERT_EQ(socketpair(AF_UNIX, GetParam().type, 0, ends.data()), 0) << std::strerror(errno);
	for (const int end : ends)
		fcntl(end, F_SETFD, FD_CLOEXEC);
	const std::array<std::string_view, 4> records{" \t\n", "  Krest\n", "next", "last"};
	ASSERT_TRUE(std::all_of(records.begin(), records.end(), [&](std::string_view record) {
		return write(ends[0], record.data(), record.size()) ==
		       static_cast<ssize_t>(record.size());
	})) << std::strerror(errno);
	Launch launch = with_script(R"("$@" >/dev/null; dd bs=65536 count=1 2>/dev/null)");
	launch.input = Stream::descriptor;
	launch.input_descriptor = ends[1];
	Child child;
	start(child, shell, launch);
	close(ends[1]);
	const bool ended = wait_for_exit(child);
	close(ends[0]);
	ASSERT_TRUE(ended) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(child.out, "next");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordInput,
			 ::testing::Values(RecordKind{"Datagrams", SOCK_DGRAM},
					   RecordKind{"SequencedPackets", SOCK_SEQPACKET}),
			 by_name);

// A file opened for direct access takes reads only into aligned memory; the
// wait still takes the key and gives back what it read past it.
TEST(Program, FileOpenedForDirectAccessGivesUpItsKeyAndTheRest)
{
#ifdef O_DIRECT
	const TemporaryDirectory directory;
	const std::string path = directory.path + "/input";
	write_file(path, "\n\t x rest of line\n");
	const int fd = open(path.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
	if (fd == -1)
		GTEST_SKIP() << "the file system of " << directory.path
			     << " does not open files for direct access: " << std::strerror(errno);
	Child child;
	run_program(child, {.input = Stream::descriptor, .input_descriptor = fd});
	const off_t offset = lseek(fd, 0, SEEK_CUR);
	close(fd);
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	EXPECT_EQ(offset, 4) << "the key was not taken, or the rest not given back";
#else
	GTEST_SKIP() << "this system has no direct access to files (O_DIRECT)";
#endif
}

// The wait takes a fd that is non-blocking and full, as the page's output
// is, and the error line still arrives whole once a reader drains it.
TEST(Program, NonBlockingFullErrorGetsTheWholeErrorLineOnceDrained)
{
	if (!has_full_device())
		GTEST_SKIP() << "this system has no /dev/full";
	Child child;
	start_program(child, {.output = Stream::full, .error = Stream::nonblocking_pipe});
	ASSERT_GT(child.error_filler, 0U);
	std::this_thread::sleep_for(100ms);
	const bool reported = read_until(child, [](const Child &c) {
		return c.err.find('\n', c.error_filler) != std::string::npos;
	});
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child));
	ASSERT_TRUE(reported) << "the error line did not come";
	EXPECT_EQ(child.status, 1);
	EXPECT_TRUE(is_error_line(std::string_view(child.err).substr(child.error_filler), ENOSPC));
}

// Lowers the limit of open descriptors of the process pid to none, where
// poll can no longer watch even one; returns why it cannot, or nothing.
// Then it stops the process and lets it go on, so that a poll it was
// already in starts again under the new limit.
std::string forbid_descriptors(pid_t pid)
{
#ifdef __linux__
	const rlimit none{0, 0};
	if (prlimit(pid, RLIMIT_NOFILE, &none, nullptr) == -1)
		return std::string("prlimit: ") + std::strerror(errno);
	int status = 0;
	if (kill(pid, SIGSTOP) == -1 || waitpid(pid, &status, WUNTRACED) != pid ||
	    !WIFSTOPPED(status) || kill(pid, SIGCONT) == -1)
		throw std::system_error(errno, std::generic_category(), "stopping the program");
	return {};
#else
	static_cast<void>(pid);
	return "setting another process's descriptor limit needs prlimit, which only Linux has";
#endif
}

// The sanitizers' leak check opens files as the program ends.
const std::vector<std::string> no_leak_check{"ASAN_OPTIONS=detect_leaks=0"};

// With no descriptors allowed, poll fails for any fd; the wait for the key
// still holds until the key comes.
TEST(Program, InputThatPollCannotWatchIsStillWaitedOn)
{
	Child child;
	start_program(child, {.environment = no_leak_check, .input = Stream::nonblocking_pipe});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	const std::string reason = forbid_descriptors(child.pid);
	if (!reason.empty())
		GTEST_SKIP() << reason;
	// Blanks wake the program, which then waits again where poll cannot.
	ASSERT_TRUE(send(child, " \n"));
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended without its key";
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child)) << "the key did not end the wait";
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
}

// With no descriptors allowed, poll fails for any fd; a full output is
// still waited on, not taken for a failed write.
TEST(Program, OutputThatPollCannotWatchIsStillWaitedOn)
{
	Child child;
	start_program(child, {.environment = no_leak_check,
			      .input = Stream::null,
			      .output = Stream::nonblocking_pipe});
	ASSERT_GT(child.filler, 0U);
	// The program meets the full pipe before its limit is lowered.
	std::this_thread::sleep_for(settle);
	const std::string reason = forbid_descriptors(child.pid);
	if (!reason.empty())
		GTEST_SKIP() << reason;
	for (int slice = 0; slice < 1000 && read_some(child, 20ms); ++slice)
		std::this_thread::sleep_for(5ms);
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	EXPECT_EQ(blanks(std::string_view(child.out).substr(child.filler)), 500U);
}

struct CloseFailure {
	const char *name;
	bool by_tracer;
};

class FailedClose : public ::testing::TestWithParam<CloseFailure>
{
};

// Some file systems report a failed write only when the file is closed: the
// program closes its output at the end and reports that failure as any
// other.  A close that fails comes from a library loaded into a dynamic
// program, or, for a static one, from a tracer that makes every close fail.
TEST_P(FailedClose, IsReportedAsAWriteError)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	Child child;
	if (GetParam().by_tracer) {
		if (!program_is_static)
			GTEST_SKIP() << "the loader of a dynamic program fails on a close that "
					"fails; the interposed close tests this program";
		if (strace.empty())
			GTEST_SKIP() << "strace is not installed";
		if (!tracing_is_permitted())
			GTEST_SKIP() << "tracing is not permitted here";
		start(child, strace,
		      {.arguments = {"-qq", "-o", "/dev/null", "-e", "trace=close", "-e",
				     "inject=close:error=EIO", "-E", "ASAN_OPTIONS=detect_leaks=0",
				     program_command.front()},
		       .input = Stream::null});
	} else {
		if (program_is_static)
			GTEST_SKIP() << "the program is linked statically: no library can replace "
					"its close";
		// The sanitizers' run-time library would otherwise insist on
		// being loaded first.
		start_program(child, {.environment =
					  std::vector<std::string>{
					      std::string("LD_PRELOAD=") + failing_close_path,
					      "ASAN_OPTIONS=verify_asan_link_order=0"},
				      .input = Stream::null});
	}
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 1);
	EXPECT_TRUE(is_error_line(child.err, EIO));
	EXPECT_TRUE(holds_whole_page(child));
}

INSTANTIATE_TEST_SUITE_P(Closes, FailedClose,
			 ::testing::Values(CloseFailure{"InterposedClose", false},
					   CloseFailure{"InjectedByTracer", true}),
			 by_name);

} // namespace
