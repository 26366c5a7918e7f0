// Tests of the wait on a stream input, a pipe, a FIFO or a stream socket,
// whose white space it looks at before it takes it: through real pipes and
// sockets.
#include "harness.hpp"
#include "white_space_runs.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

struct Feed {
	const char *name;
	StreamKind input;
	std::vector<Chunk> chunks;
	// What the program must leave for the next reader.
	std::string rest;
	// Whether the program may open descriptors of its own once the page is out.
	Descriptors descriptors = Descriptors::allowed;
	// All of it is written before the program starts, so that the wait
	// finds it there at once.
	bool written_first = false;
};

// Only the case that lowers the program's limit of descriptors needs it
// run natively: under an emulator the limit would be the emulator's.
class StreamWait : public NativeOnly<::testing::TestWithParam<Feed>>
{
      protected:
	void SetUp() override
	{
		if (GetParam().descriptors == Descriptors::none)
			NativeOnly::SetUp();
	}
};

// However the white space before the key comes, in one long run or a byte
// at a time, to a blocking or non-blocking input, the wait takes the key and
// nothing after it.
TEST_P(StreamWait, TakesTheKeyAndLeavesTheRestWhole)
{
	const Feed &input = GetParam();
	if (const std::string why = why_unavailable(input.input); !why.empty())
		SKIP_FOR(why);
	const TemporaryDirectory directory;
	const Ends ends = make_ends(input.input, directory.path);
	bool fed = false;
	if (input.written_first)
		fed = feed(ends.writer.get(), input.chunks);
	Child child;
	start_program(child, {.environment = no_leak_check, .input = given(ends.reader.get())});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	if (const std::string reason = limit_descriptors(child, input.descriptors); !reason.empty())
		SKIP_FOR(reason);
	std::thread writer([&] {
		if (!input.written_first)
			fed = feed(ends.writer.get(), input.chunks);
	});
	const bool ended = wait_for_exit(child);
	writer.join();
	ASSERT_TRUE(fed) << std::strerror(errno);
	ASSERT_TRUE(ended) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(child.err, "");
	const std::string left = what_is_left(ends.reader.get());
	EXPECT_EQ(left.size(), input.rest.size());
	EXPECT_TRUE(left == input.rest) << "left: \"" << left.substr(0, 40) << "\"...";
}

const std::string four_mebibytes_of_blanks(std::size_t{4} << 20U, ' ');

// A byte at a time, 5 ms apart.
std::vector<Chunk> trickled(std::string_view bytes)
{
	std::vector<Chunk> chunks(bytes.size());
	std::transform(bytes.begin(), bytes.end(), chunks.begin(), [](char byte) {
		return Chunk{std::string(1, byte), 5ms};
	});
	return chunks;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StreamWait,
    ::testing::Values(
	Feed{.name = "PipeAfterMebibytesOfBlanks",
	     .input = StreamKind::pipe,
	     .chunks = {{four_mebibytes_of_blanks}, {"\n\t x rest of line\nnext line\n"}},
	     .rest = " rest of line\nnext line\n"},
	Feed{.name = "FifoAfterMebibytesOfBlanks",
	     .input = StreamKind::fifo,
	     .chunks = {{four_mebibytes_of_blanks}, {"krest"}},
	     .rest = "rest"},
	Feed{.name = "StreamSocketAfterMebibytesOfBlanks",
	     .input = StreamKind::stream_socket,
	     .chunks = {{four_mebibytes_of_blanks}, {"\n\t x rest of line\nnext line\n"}},
	     .rest = " rest of line\nnext line\n"},
	// Longer than a few looks, so that the wait's later looks, which take
	// the wide scan where the processor has it, find the key.
	Feed{.name = "StreamSocketAfterALongRunOfTheSixAtRandom",
	     .input = StreamKind::stream_socket,
	     .chunks = {{white_space(WhiteSpace::random_six, 200000) + "krest"}},
	     .rest = "rest"},
	// The key lies just past what one look takes, 64 KiB after the first
	// byte: what takes the blanks seen must take no more.
	Feed{.name = "StreamSocketWithTheKeyJustPastAFullLook",
	     .input = StreamKind::stream_socket,
	     .chunks = {{std::string(65537, ' ') + "krest"}},
	     .rest = "rest",
	     .written_first = true},
	Feed{.name = "TcpSocketWithTheKeyJustPastAFullLook",
	     .input = StreamKind::tcp_socket,
	     .chunks = {{std::string(65537, ' ') + "krest"}},
	     .rest = "rest",
	     .written_first = true},
	Feed{.name = "NonBlockingPipeThatWaitsBetweenBlanks",
	     .input = StreamKind::nonblocking_pipe,
	     .chunks = {{" \n", 100ms}, {std::string(100000, ' '), 100ms}, {"\tkrest"}},
	     .rest = "rest"},
	Feed{.name = "NonBlockingStreamSocketThatWaitsBetweenBlanks",
	     .input = StreamKind::nonblocking_stream_socket,
	     .chunks = {{" \n", 100ms}, {std::string(100000, ' '), 100ms}, {"\tkrest"}},
	     .rest = "rest"},
	Feed{.name = "PipeWhoseWriterTricklesAByteAtATime",
	     .input = StreamKind::pipe,
	     .chunks = trickled(" \t \n  krest"),
	     .rest = "rest"},
	Feed{.name = "StreamSocketWhoseWriterTricklesAByteAtATime",
	     .input = StreamKind::stream_socket,
	     .chunks = trickled(" \t \n  krest"),
	     .rest = "rest"},
	// A read takes one packet and drops what it leaves of it; the packets
	// after the key's stay whole, whether the wait finds them one by one
	// or all at once.
	Feed{.name = "PipeInPacketMode",
	     .input = StreamKind::packet_pipe,
	     .chunks = {{" \t", 50ms}, {"\n", 50ms}, {"  kr"}, {"next"}, {"last"}},
	     .rest = "nextlast"},
	Feed{.name = "PipeInPacketModeWrittenAtOnce",
	     .input = StreamKind::packet_pipe,
	     .chunks = {{" \t"}, {"\n"}, {" "}, {"  kr"}, {"next"}, {"last"}},
	     .rest = "nextlast",
	     .written_first = true},
	// The controlling side of a pseudo-terminal answers for its other
	// side's canonical mode, but is a stream of what that side writes.
	Feed{.name = "TerminalController",
	     .input = StreamKind::terminal_controller,
	     .chunks = {{"  k rest\nnext\n"}},
	     .rest = " rest\r\nnext\r\n",
	     .written_first = true},
	// Where the program can open no pipe to copy the bytes into, it reads
	// them one at a time.
	Feed{.name = "PipeWhereTheProgramCanOpenNothing",
	     .input = StreamKind::pipe,
	     .chunks = {{std::string(10000, ' ')}, {"krest"}},
	     .rest = "rest",
	     .descriptors = Descriptors::none}),
    by_name);

// Each run of white space that users send, over a few blocks of what the
// wait passes at a time, through a kind of input of its own.
std::vector<Feed> white_space_feeds()
{
	struct Way {
		WhiteSpace run;
		const char *name;
		StreamKind input;
	};
	constexpr std::array<Way, white_space_runs.size()> ways{{
	    {WhiteSpace::blanks, "BlanksThroughATcpSocket", StreamKind::tcp_socket},
	    {WhiteSpace::line_feeds, "LineFeedsThroughAPipe", StreamKind::pipe},
	    {WhiteSpace::crlf_pairs, "CrlfPairsThroughAStreamSocket", StreamKind::stream_socket},
	    {WhiteSpace::tabs, "TabsThroughAFifo", StreamKind::fifo},
	    {WhiteSpace::six_in_turn, "SixInTurnThroughAPipe", StreamKind::pipe},
	    {WhiteSpace::random_six, "RandomSixThroughAStreamSocket", StreamKind::stream_socket},
	}};
	// Long enough that the key lies inside the fourth whole block.
	const std::string rest = " rest of line\nand the line after it\n";
	std::vector<Feed> feeds(ways.size());
	std::transform(ways.begin(), ways.end(), feeds.begin(), [&rest](const Way &way) {
		return Feed{.name = way.name,
			    .input = way.input,
			    .chunks = {{white_space(way.run, 1000) + "k" + rest}},
			    .rest = rest};
	});
	return feeds;
}

INSTANTIATE_TEST_SUITE_P(WhiteSpaceRuns, StreamWait, ::testing::ValuesIn(white_space_feeds()),
			 by_name);

class FirstByte : public NativeOnly<::testing::TestWithParam<Feed>>
{
};

// A key that comes first costs the wait one read of one byte, and nothing
// else: no look at the input and no pipe of its own.
TEST_P(FirstByte, ThatIsTheKeyTakesOneReadOfOneByte)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty())
		SKIP_FOR(why);
	const Feed &input = GetParam();
	const TemporaryDirectory directory;
	const Ends ends = make_ends(input.input, directory.path);
	ASSERT_TRUE(feed(ends.writer.get(), input.chunks));
	const std::string log = directory.path + "/strace.log";
	Child child;
	start_traced(child, log, {"-e", "trace=read,recvfrom,recvmsg,tee,pipe,pipe2"},
		     {.input = given(ends.reader.get())});
	ASSERT_TRUE(wait_for_exit(child));
	ASSERT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader.get()), input.rest);
	const std::vector<std::string> calls = traced_calls(log, [](const std::string &line) {
		return line.find("(0,") != std::string::npos || line.starts_with("pipe");
	});
	ASSERT_EQ(calls.size(), 1U) << ::testing::PrintToString(calls);
	EXPECT_TRUE(calls.front().starts_with(R"(read(0, "k", 1))")) << calls.front();
	EXPECT_TRUE(calls.front().ends_with("= 1")) << calls.front();
}

INSTANTIATE_TEST_SUITE_P(Inputs, FirstByte,
			 ::testing::Values(Feed{.name = "Pipe",
						.input = StreamKind::pipe,
						.chunks = {{"krest"}},
						.rest = "rest"},
					   Feed{.name = "StreamSocket",
						.input = StreamKind::stream_socket,
						.chunks = {{"krest"}},
						.rest = "rest"}),
			 by_name);

struct LowWaterFeed {
	const char *name;
	StreamKind input;
	std::vector<Chunk> chunks;
	bool written_first;
	// The mark that the socket's owner sets once the program waits, or 0.
	int mark_during_the_wait = 0;
};

class LowWaterSocket : public ::testing::TestWithParam<LowWaterFeed>
{
};

// A stream socket that wakes no reader until a hundred bytes are there,
// and a blocking look or read waits for them: the wait takes what is there
// and no more, whether it was there from the start or comes during the
// wait, so that the key ends it with fewer bytes, and whether the owner
// raises or lowers the mark while it waits; the socket's mark is left as
// its owner set it.
TEST_P(LowWaterSocket, EndsAtTheKeyWithFewerBytesThanTheMark)
{
	const LowWaterFeed &input = GetParam();
	const TemporaryDirectory directory;
	const Ends ends = make_ends(input.input, directory.path);
	bool fed = input.written_first && feed(ends.writer.get(), input.chunks);
	Child child;
	start_program(child, {.input = given(ends.reader.get())});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	if (input.mark_during_the_wait != 0) {
		EXPECT_TRUE(still_running_after(child, settle));
		set_low_water_mark(ends.reader.get(), input.mark_during_the_wait);
	}
	std::thread writer([&] {
		if (!input.written_first)
			fed = feed(ends.writer.get(), input.chunks);
	});
	const bool ended = wait_for_exit(child);
	writer.join();
	ASSERT_TRUE(fed) << std::strerror(errno);
	ASSERT_TRUE(ended) << "still waiting with fewer bytes than the low-water mark";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader.get()), " rest");
	EXPECT_EQ(low_water_mark_of(ends.reader.get()),
		  input.mark_during_the_wait != 0 ? input.mark_during_the_wait : low_water_mark);
	EXPECT_TRUE(waited_without_spinning(child));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LowWaterSocket,
    ::testing::Values(
	LowWaterFeed{"TcpWrittenFirst", StreamKind::low_water_tcp_socket, {{" \t k rest"}}, true},
	LowWaterFeed{"TcpDuringTheWait",
		     StreamKind::low_water_tcp_socket,
		     {{" \t", 100ms}, {" k rest"}},
		     false},
	LowWaterFeed{"TcpTrickled", StreamKind::low_water_tcp_socket, trickled(" \t k rest"),
		     false},
	LowWaterFeed{
	    "UnixStreamWrittenFirst", StreamKind::low_water_stream_socket, {{" \t k rest"}}, true},
	LowWaterFeed{"UnixStreamDuringTheWait",
		     StreamKind::low_water_stream_socket,
		     {{" \t", 100ms}, {" k rest"}},
		     false},
	LowWaterFeed{"TcpMarkRaisedDuringTheWait",
		     StreamKind::tcp_socket,
		     {{" \t", 100ms}, {" k rest"}},
		     false,
		     low_water_mark},
	LowWaterFeed{"TcpMarkLoweredDuringTheWait",
		     StreamKind::low_water_tcp_socket,
		     {{" \t", 100ms}, {" k rest"}},
		     false,
		     1}),
    by_name);

struct Refusal {
	const char *name;
	StreamKind input;
	// The call that the tracer makes fail, and how: the error, and which
	// calls where not all.
	const char *call;
	const char *error;
	// What the input holds before the program starts.
	std::string first = std::string(1000, ' ') + "\n\t";
	// Where given, the refusal is only of calls on the file at this path.
	const char *path = nullptr;
};

class RefusedLookAhead : public NativeOnly<::testing::TestWithParam<Refusal>>
{
};

// A look at the input that the system refuses, for whatever reason but an
// interruption, sends the wait to reading one byte at a time, and a refused
// take of the white space seen, to reading it: the key still ends the wait
// and the rest stays; nor does the wait spin meanwhile.  The tracer makes
// such calls fail, as a sandbox's rule does.
TEST_P(RefusedLookAhead, FallsBackAndLeavesTheRest)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty())
		SKIP_FOR(why);
	const Refusal &refusal = GetParam();
	const TemporaryDirectory directory;
	const Ends ends = make_ends(refusal.input, directory.path);
	ASSERT_TRUE(feed(ends.writer.get(), {{refusal.first}}));
	const std::string log = directory.path + "/strace.log";
	const std::string call = refusal.call;
	std::vector<std::string> options{"-e", "trace=" + call, "-e",
					 "inject=" + call + ":error=" + refusal.error};
	if (refusal.path != nullptr)
		options.insert(options.end(), {"-P", refusal.path});
	Child child;
	start_traced(child, log, options, {.input = given(ends.reader.get())});
	// The key comes once the program has looked at the white space alone,
	// and taken it.
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended without its key";
	ASSERT_TRUE(feed(ends.writer.get(), {{"krest"}})) << std::strerror(errno);
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader.get()), "rest");
	EXPECT_NE(read_file(log).find("(INJECTED)"), std::string::npos)
	    << "the program made no " << call << " call to refuse";
	EXPECT_TRUE(waited_without_spinning(child));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedLookAhead,
    ::testing::Values(
	Refusal{"PipeCopyNotPermitted", StreamKind::pipe, "tee", "EPERM"},
	Refusal{"PipeCopyOutOfMemory", StreamKind::pipe, "tee", "ENOMEM"},
	Refusal{"PipeCopyNotImplemented", StreamKind::pipe, "tee", "ENOSYS"},
	Refusal{"FifoCopyInvalid", StreamKind::fifo, "tee", "EINVAL"},
	Refusal{"PrivatePipeNotImplemented", StreamKind::pipe, "pipe2", "ENOSYS"},
	Refusal{"SocketLookNotPermitted", StreamKind::stream_socket, "recvfrom", "EPERM"},
	Refusal{"SocketLookOutOfMemory", StreamKind::stream_socket, "recvfrom", "ENOMEM"},
	Refusal{"SocketLookNotImplemented", StreamKind::stream_socket, "recvfrom", "ENOSYS"},
	Refusal{"SocketLookInvalid", StreamKind::stream_socket, "recvfrom", "EINVAL"},
	Refusal{"LowWaterSocketLookNotPermitted", StreamKind::low_water_tcp_socket, "recvfrom",
		"EPERM"},
	// The first look succeeds, and the take of what it saw fails.
	Refusal{"PipeTakeInvalid", StreamKind::pipe, "splice", "EINVAL"},
	Refusal{"FifoTakeNotImplemented", StreamKind::fifo, "splice", "ENOSYS"},
	Refusal{"SocketTakeNotPermitted", StreamKind::stream_socket, "recvfrom", "EPERM:when=2"},
	Refusal{"TcpTakeNotPermitted", StreamKind::low_water_tcp_socket, "recvfrom",
		"EPERM:when=2"},
	// Where a sandbox will not say how much a low-water socket holds, the
	// wait looks instead, before it reads; nothing is there at first.
	Refusal{"LowWaterSocketCountNotPermitted", StreamKind::low_water_tcp_socket, "ioctl",
		"EPERM", ""},
	Refusal{"LowWaterSocketCountNotImplemented", StreamKind::low_water_tcp_socket, "ioctl",
		"ENOSYS", ""},
	Refusal{"LowWaterSocketCountAndLookNotPermitted", StreamKind::low_water_stream_socket,
		"ioctl,recvfrom", "EPERM", ""},
	Refusal{"SocketWatchNotImplemented", StreamKind::stream_socket, "select,pselect6", "ENOSYS",
		""},
	Refusal{"SocketKindNotPermitted", StreamKind::stream_socket, "getsockopt", "EPERM"},
	Refusal{"LowWaterSocketKindNotPermitted", StreamKind::low_water_tcp_socket, "getsockopt",
		"EPERM", ""},
	Refusal{"NullDeviceOutOfDescriptors", StreamKind::pipe, "open,openat", "EMFILE",
		std::string(1000, ' ') + "\n\t", "/dev/null"},
	Refusal{"NullDeviceCheckNotPermitted", StreamKind::pipe, "fstat,newfstatat,statx", "EPERM",
		std::string(1000, ' ') + "\n\t", "/dev/null"}),
    by_name);

struct SeenTake {
	const char *name;
	StreamKind input;
	// What the trace of a take of the white space seen holds.
	const char *call;
	const char *sign;
};

class WhiteSpaceSeen : public NativeOnly<::testing::TestWithParam<SeenTake>>
{
};

// The white space that a look has seen is taken without a second copy into
// the program, where the system can: from a pipe into the null device, from
// a TCP socket dropped where it lies.  Traced, so that the path is known to
// be the one taken, and the rest after a mebibyte of blanks stays whole.
TEST_P(WhiteSpaceSeen, IsTakenUncopiedAndTheRestStaysWhole)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty())
		SKIP_FOR(why);
	const SeenTake &take = GetParam();
	const TemporaryDirectory directory;
	const Ends ends = make_ends(take.input, directory.path);
	const std::string log = directory.path + "/strace.log";
	Child child;
	start_traced(child, log, {"-e", std::string("trace=") + take.call},
		     {.input = given(ends.reader.get())});
	bool fed = false;
	std::thread writer([&] {
		fed = feed(ends.writer.get(),
			   {{std::string(std::size_t{1} << 20U, ' ')}, {"	krest"}});
	});
	const bool ended = wait_for_exit(child);
	writer.join();
	ASSERT_TRUE(fed) << std::strerror(errno);
	ASSERT_TRUE(ended) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader.get()), "rest");
	EXPECT_NE(read_file(log).find(take.sign), std::string::npos)
	    << "no uncopied take in the trace: " << read_file(log).substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WhiteSpaceSeen,
    ::testing::Values(SeenTake{"Pipe", StreamKind::pipe, "splice", "splice(0,"},
		      SeenTake{"Fifo", StreamKind::fifo, "splice", "splice(0,"},
		      SeenTake{"TcpSocket", StreamKind::tcp_socket, "recvfrom", "MSG_TRUNC"}),
    by_name);

struct UnseenBytes {
	const char *name;
	StreamKind input;
	// What the input holds before the first run, and what is sent during
	// the last.
	std::string first;
	std::string later;
	// An out-of-band byte follows what it holds first.
	bool out_of_band;
	// The socket's owner sets a peek offset, from which a look starts.
	bool peek_offset;
	int runs;
	std::string rest;
};

class BytesThatALookCannotSee : public ::testing::TestWithParam<UnseenBytes>
{
};

// select reports bytes that a look does not show, an out-of-band byte or
// the bytes before a peek offset that the socket's owner set: the wait
// neither spins on them nor takes another's key, but ends at its own key
// and leaves the rest, run after run.
TEST_P(BytesThatALookCannotSee, NeitherMakeTheWaitSpinNorHideItsKey)
{
	const UnseenBytes &input = GetParam();
	const TemporaryDirectory directory;
	const Ends ends = make_ends(input.input, directory.path);
	if (input.peek_offset) {
		if (const std::string why = set_peek_offset(ends.reader.get()); !why.empty()) {
			SKIP_UNLESS_BUILT_FOR(runs_natively,
					      "the emulator refuses a peek offset: " + why);
			SKIP_FOR(why);
		}
	}
	ASSERT_TRUE(write_whole(ends.writer.get(), input.first)) << std::strerror(errno);
	if (input.out_of_band) {
		ASSERT_EQ(send(ends.writer.get(), "!", 1, MSG_OOB), 1) << std::strerror(errno);
	}
	for (int round = 1; round <= input.runs; ++round) {
		Child child;
		start_program(child, {.input = given(ends.reader.get())});
		ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
		if (round == input.runs && !input.later.empty()) {
			EXPECT_TRUE(still_running_after(child, settle))
			    << "the wait ended without its key";
			ASSERT_TRUE(write_whole(ends.writer.get(), input.later));
		}
		ASSERT_TRUE(wait_for_exit(child)) << "run " << round << " still waiting";
		EXPECT_EQ(child.status, 0) << child.err;
		EXPECT_TRUE(waited_without_spinning(child)) << "run " << round;
	}
	EXPECT_EQ(what_is_left(ends.reader.get()), input.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BytesThatALookCannotSee,
    ::testing::Values(UnseenBytes{"UnixStreamWithAnOutOfBandByte", StreamKind::stream_socket, "  ",
				  "krest", true, false, 1, "rest"},
		      UnseenBytes{"TcpWithAnUrgentByte", StreamKind::tcp_socket, "  ", "krest",
				  true, false, 1, "rest"},
		      UnseenBytes{"UnixStreamWithAPeekOffset", StreamKind::stream_socket,
				  "  k  k rest", "", false, true, 2, " rest"},
		      UnseenBytes{"TcpWithAPeekOffset", StreamKind::tcp_socket, "  k  k rest", "",
				  false, true, 2, " rest"}),
    by_name);

struct NullDevice {
	const char *name;
	// What is at /dev/null in the program's mount namespace: a FIFO that
	// no one reads, a regular file, or nothing.
	const char *in_its_place;
};

class NullDeviceReplaced : public NativeOnly<::testing::TestWithParam<NullDevice>>
{
};

// The white space seen is moved into the null device only when that is the
// system's null device, checked on what opens at its name: whatever else is
// there, or nothing, the wait reads the white space instead, neither
// hanging on a FIFO nor writing into a file.
TEST_P(NullDeviceReplaced, IsNotUsedAndTheWaitStillTakesItsKey)
{
	const std::string_view replacement = GetParam().in_its_place;
	if (const std::string why = why_no_namespace("null"); !why.empty())
		SKIP_FOR(why);
	const TemporaryDirectory directory;
	const std::string path = directory.path + "/null";
	std::vector<std::string> arguments{"no-null"};
	if (replacement == "fifo") {
		ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
		arguments = {"null", path};
	} else if (replacement == "file") {
		write_file(path, "");
		arguments = {"null", path};
	}
	// White space alone is seen first, which is what goes to the null
	// device; the key comes later.
	const Ends ends = make_ends(StreamKind::pipe, directory.path);
	ASSERT_TRUE(write_whole(ends.writer.get(), std::string(1000, ' ') + "\n\t"));
	Child child;
	start_in_namespace(child, arguments, {.input = given(ends.reader.get())});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out << child.err;
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended without its key";
	ASSERT_TRUE(write_whole(ends.writer.get(), "krest"));
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader.get()), "rest");
	if (replacement == "file") {
		EXPECT_EQ(read_file(path), "") << "white space went into the file at /dev/null";
	}
}

INSTANTIATE_TEST_SUITE_P(Replacements, NullDeviceReplaced,
			 ::testing::Values(NullDevice{"FifoThatNoOneReads", "fifo"},
					   NullDevice{"RegularFile", "file"},
					   NullDevice{"Missing", "nothing"}),
			 by_name);

// Two programs waiting on one pipe at once share its bytes as the system
// hands them out: one may take bytes that the other's look saw, so that the
// other takes past its own key, but by no more than was taken meanwhile.
// Each ends at a key while the writer still holds the pipe open, and the
// bytes after the second key stay for the next reader.  Many rounds, since
// each gives one order of the two.
TEST(TwoWaiters, OnOnePipeEachEndAtAKeyAndLeaveTheRest)
{
	const std::string written = "  k1 k2 rest";
	for (int round = 0; round < 20; ++round) {
		const TemporaryDirectory directory;
		const Ends ends = make_ends(StreamKind::pipe, directory.path);
		std::array<Child, 2> waiters;
		for (Child &waiter : waiters) {
			start_program(waiter, {.input = given(ends.reader.get())});
			ASSERT_TRUE(read_until(waiter, holds_whole_page)) << waiter.out;
		}
		ASSERT_TRUE(write_whole(ends.writer.get(), written)) << std::strerror(errno);
		for (Child &waiter : waiters) {
			ASSERT_TRUE(wait_for_exit(waiter))
			    << "round " << round << ": still waiting";
			EXPECT_EQ(waiter.status, 0) << waiter.err;
		}
		const std::string left = what_is_left(ends.reader.get());
		EXPECT_TRUE(written.ends_with(left) && left.ends_with(" rest"))
		    << "round " << round << " left \"" << left << "\"";
	}
}

} // namespace
