// Tests of the wait for a key over each kind of input: pipes, files, the end
// of input, non-blocking input, records and direct access, of what it
// leaves for the next reader, and of the wait under a small stack.
#include "harness.hpp"
#include "white_space_runs.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace
{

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
			 ::testing::Values(EndOfInput{"Closed", {.input = StreamKind::closed}},
					   EndOfInput{"Null", {.input = StreamKind::null}},
					   EndOfInput{"EmptyPipe", {.input = StreamKind::pipe}},
					   EndOfInput{"Directory", {.input = file_at("/")}}),
			 by_name);

struct Leftover {
	const char *name;
	StreamKind input;
	// A shell script that runs the program as "$@", then reads on.
	std::string script;
	// Sent through a pipe or the terminal, or the content of a file input.
	std::string bytes;
	std::string expected;
};

// Only the case of a terminal needs the program run natively.
class RestOfInput : public OnTerminal<::testing::TestWithParam<Leftover>>
{
      protected:
	void SetUp() override
	{
		if (GetParam().input == StreamKind::terminal)
			OnTerminal::SetUp();
	}
};

// The wait takes the key and no more, so whatever reads the same input next
// gets the rest; a terminal gives up the line that holds the key.
TEST_P(RestOfInput, StaysForTheNextReader)
{
	const Leftover &leftover = GetParam();
	const TemporaryDirectory directory;
	Launch launch = with_script(leftover.script);
	launch.input = leftover.input;
	if (leftover.input == StreamKind::terminal)
		launch.output = StreamKind::terminal;
	if (leftover.input == StreamKind::file) {
		launch.input = file_at(directory.path + "/input");
		write_file(launch.input.path, leftover.bytes);
	}
	Child child;
	start(child, shell, launch);
	if (leftover.input == StreamKind::terminal) {
		ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
		ASSERT_TRUE(send(child, leftover.bytes));
	} else if (leftover.input == StreamKind::pipe) {
		ASSERT_TRUE(send(child, leftover.bytes));
		close_input(child);
	}
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	if (leftover.input == StreamKind::terminal)
		EXPECT_TRUE(child.out.ends_with(leftover.expected)) << child.out;
	else
		EXPECT_EQ(child.out, leftover.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RestOfInput,
    ::testing::Values(
	Leftover{"Pipe", StreamKind::pipe, R"("$@" >/dev/null; cat)",
		 "\n\t x rest of line\nnext line\n", " rest of line\nnext line\n"},
	Leftover{"RegularFile", StreamKind::file, R"("$@" >/dev/null; cat)",
		 "\n\t x rest of line\nnext line\n", " rest of line\nnext line\n"},
	// Longer than a few reads, so that the wait's later reads, which take
	// the wide scan where the processor has it, find the key.
	Leftover{"RegularFileAfterALongRunOfTheSixAtRandom", StreamKind::file,
		 R"("$@" >/dev/null; cat)",
		 white_space(WhiteSpace::random_six, 200000) + "x rest of line\nnext line\n",
		 " rest of line\nnext line\n"},
	Leftover{"HereDocument", StreamKind::null,
		 "{ \"$@\" >/dev/null; read -r line; printf '[%s]' \"$line\"; } <<EOF\n"
		 "\n\t x rest of line\nnext line\nEOF\n",
		 "", "[rest of line]"},
	Leftover{"Terminal", StreamKind::terminal, R"("$@"; read -r line; printf '[%s]' "$line")",
		 "  x rest of line\rnext line\r", "[next line]"}),
    by_name);

class NonBlockingInput : public ::testing::TestWithParam<Descriptors>
{
};

// A non-blocking input with nothing to read yet, then only blanks, does not
// end the wait, even where the program may hold no descriptor at all: the
// key does.
TEST_P(NonBlockingInput, KeepsWaitingForTheKey)
{
	Child child;
	Launch launch{.input = StreamKind::nonblocking_pipe};
	if (GetParam() == Descriptors::none)
		launch.environment = no_leak_check;
	start_program(child, launch);
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	if (const std::string reason = limit_descriptors(child, GetParam()); !reason.empty())
		SKIP_FOR(reason);
	EXPECT_TRUE(still_running_after(child, settle))
	    << "an input with nothing yet ended the wait";
	// Blanks wake the program, which then waits again.
	ASSERT_TRUE(send(child, " \n"));
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended without its key";
	ASSERT_TRUE(send(child, "k"));
	ASSERT_TRUE(wait_for_exit(child)) << "the key did not end the wait";
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
}

INSTANTIATE_TEST_SUITE_P(DescriptorLimits, NonBlockingInput, ::testing::ValuesIn(descriptor_limits),
			 by_name);

struct RecordKind {
	const char *name;
	StreamKind kind;
};

class RecordInput : public ::testing::TestWithParam<RecordKind>
{
};

// A read from a record input takes one whole record, and drops what does
// not fit: the wait reads whole records, so that it sees a key after white
// space inside one, and the records after the key's stay whole.
TEST_P(RecordInput, FindsTheKeyInsideARecordAndLeavesTheNextRecordsWhole)
{
	Ends ends = make_ends(GetParam().kind, {});
	const std::array<std::string_view, 4> records{" \t\n", "  Krest\n", "next", "last"};
	ASSERT_TRUE(std::all_of(records.begin(), records.end(), [&](std::string_view record) {
		return write(ends.writer.get(), record.data(), record.size()) ==
		       static_cast<ssize_t>(record.size());
	})) << std::strerror(errno);
	Launch launch = with_script(R"("$@" >/dev/null; dd bs=65536 count=1 2>/dev/null)");
	launch.input = given(ends.reader.get());
	Child child;
	start(child, shell, launch);
	ends.reader.reset();
	const bool ended = wait_for_exit(child);
	ends.writer.reset();
	ASSERT_TRUE(ended) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(child.out, "next");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordInput,
			 ::testing::Values(RecordKind{"Datagrams", StreamKind::datagram_socket},
					   RecordKind{"SequencedPackets",
						      StreamKind::sequenced_packet_socket}),
			 by_name);

// A file opened for direct access takes reads only into aligned memory; the
// wait still takes the key and gives back what it read past it.
TEST(Program, FileOpenedForDirectAccessGivesUpItsKeyAndTheRest)
{
	const TemporaryDirectory directory;
	const std::string path = directory.path + "/input";
	write_file(path, "\n\t x rest of line\n");
	Descriptor fd;
	if (const std::string why = open_for_direct_access(path, fd); !why.empty())
		SKIP_FOR(why);
	Child child;
	run_program(child, {.input = given(fd.get())});
	const off_t offset = lseek(fd.get(), 0, SEEK_CUR);
	EXPECT_EQ(child.status, 0);
	EXPECT_EQ(child.err, "");
	EXPECT_EQ(offset, 4) << "the key was not taken, or the rest not given back";
}

struct Ending {
	const char *name;
	int signal;
	// Whether the program is the first process of a PID namespace, which
	// the system spares every signal left to its default action.
	bool first_of_its_namespace;
};

class SignalDuringTheWait : public NativeOnly<::testing::TestWithParam<Ending>>
{
};

// A hang-up, an interrupt or a termination ends the wait at once, with the
// status that a shell reports for a program that the signal ended, 128 and
// its number: where the program is the first process of a PID namespace,
// as in a container, as well as elsewhere.
TEST_P(SignalDuringTheWait, EndsTheProgramWithTheStatusAShellReports)
{
	const Ending &ending = GetParam();
	if (ending.first_of_its_namespace) {
		if (const std::string why = why_no_namespace("pid"); !why.empty())
			SKIP_FOR(why);
	}
	Child child;
	if (ending.first_of_its_namespace)
		start_in_namespace(child, {"pid"}, {});
	else
		start_program(child, {});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out << child.err;
	ASSERT_EQ(kill(-child.pid, ending.signal), 0) << std::strerror(errno);
	ASSERT_TRUE(wait_for_exit(child, at_once)) << "the signal did not end the wait";
	EXPECT_EQ(child.status, 128 + ending.signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringTheWait,
			 ::testing::Values(Ending{"HangUp", SIGHUP, false},
					   Ending{"Interrupt", SIGINT, false},
					   Ending{"Termination", SIGTERM, false},
					   Ending{"HangUpOfTheFirstProcess", SIGHUP, true},
					   Ending{"InterruptOfTheFirstProcess", SIGINT, true},
					   Ending{"TerminationOfTheFirstProcess", SIGTERM, true}),
			 by_name);

// White space, the key, and a record or the rest after it.  Built here
// rather than in a conditional expression of two initialiser lists, on
// which GCC 16 warns of a dangling temporary.
std::vector<Chunk> white_space_key_and_rest(StreamKind kind)
{
	if (kind == StreamKind::datagram_socket)
		return {{" \n"}, {"  krest"}, {"next"}};
	return {{" \n  krest"}};
}

// Each input, under each stack limit, in kibibytes.
using SmallStack = std::tuple<StreamKind, int>;

class UnderSmallStack : public NativeOnly<::testing::TestWithParam<SmallStack>>
{
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The program's own stack stays small, so that a low stack limit, set
// before it starts, lets it write the page and wait on any input.
TEST_P(UnderSmallStack, WaitsOnEveryKindOfInput)
{
	SKIP_UNLESS_BUILT_FOR(!sanitized,
			      "the sanitizers' run-time library needs a larger stack of its own");
	const auto [kind, kibibytes] = GetParam();
	const TemporaryDirectory directory;
	const Ends ends = make_ends(kind, directory.path);
	const std::string rest = kind == StreamKind::datagram_socket ? "next" : "rest";
	ASSERT_TRUE(feed(ends.writer.get(), white_space_key_and_rest(kind)));
	if (kind == StreamKind::file) {
		ASSERT_EQ(lseek(ends.reader.get(), 0, SEEK_SET), 0);
	}
	// The limit is set in the shell that then starts the program, with a
	// small environment, which the system puts on the same stack.  The
	// loader of a dynamic program binds each function of the C library at
	// its first call, on the caller's stack, in frames larger than all of
	// the program's own; told to bind them all as it starts, it does so in
	// the C library's start-up instead.
	Launch launch = with_script("ulimit -s " + std::to_string(kibibytes) + R"( && exec "$@")");
	launch.environment = std::vector<std::string>{"LD_BIND_NOW=1"};
	launch.input = given(ends.reader.get());
	Child child;
	start(child, shell, launch);
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 0)
	    << "128 + " << SIGSEGV << " is a crash for want of stack; " << child.err;
	EXPECT_EQ(blanks(child.out), 500U);
	EXPECT_EQ(what_is_left(ends.reader.get()), rest);
}

INSTANTIATE_TEST_SUITE_P(Limits, UnderSmallStack,
			 ::testing::Combine(::testing::Values(StreamKind::datagram_socket,
							      StreamKind::file, StreamKind::pipe),
					    ::testing::Values(16, 32, 64)),
			 [](const auto &test) {
				 return name_of(std::get<0>(test.param)) +
					std::to_string(std::get<1>(test.param)) + "KiB";
			 });

} // namespace
