// Tests of the wait on a stream input, a pipe, a FIFO or a stream socket,
// whose white space it looks at before it takes it: through real pipes and
// sockets.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

using named_cases::by_name;
using named_cases::PrintTo;
using namespace std::chrono_literals;

struct Feed {
	const char *name;
	Source source;
	std::vector<Chunk> chunks;
	// What the program must leave for the next reader.
	std::string rest;
	bool nonblocking = false;
	// The program may open no descriptor of its own once the page is out.
	bool no_descriptors_left = false;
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
		if (GetParam().no_descriptors_left)
			NativeOnly::SetUp();
	}
};

// However the white space before the key comes, in one long run or a byte
// at a time, to a blocking or non-blocking input, the wait takes the key and
// nothing after it.
TEST_P(StreamWait, TakesTheKeyAndLeavesTheRestWhole)
{
	const Feed &input = GetParam();
	const TemporaryDirectory directory;
	Ends ends;
	ASSERT_NO_FATAL_FAILURE(make_ends(ends, input.source, directory.path));
	if (!ends.why_not.empty())
		GTEST_SKIP() << ends.why_not;
	if (input.nonblocking) {
		ASSERT_EQ(fcntl(ends.reader, F_SETFL, fcntl(ends.reader, F_GETFL) | O_NONBLOCK), 0);
	}
	bool fed = false;
	if (input.written_first)
		fed = feed(ends.writer, input.chunks);
	Child child;
	start_program(child, {.environment = no_leak_check,
			      .input = Stream::descriptor,
			      .input_descriptor = ends.reader});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	if (input.no_descriptors_left) {
		const std::string reason = forbid_descriptors(child.pid);
		if (!reason.empty())
			GTEST_SKIP() << reason;
	}
	std::thread writer([&] {
		if (!input.written_first)
			fed = feed(ends.writer, input.chunks);
	});
	const bool ended = wait_for_exit(child);
	writer.join();
	ASSERT_TRUE(fed) << std::strerror(errno);
	ASSERT_TRUE(ended) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(child.err, "");
	const std::string left = what_is_left(ends.reader);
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
    ::testing::Values(Feed{"PipeAfterMebibytesOfBlanks",
			   Source::pipe,
			   {{four_mebibytes_of_blanks}, {"\n\t x rest of line\nnext line\n"}},
			   " rest of line\nnext line\n"},
		      Feed{"FifoAfterMebibytesOfBlanks",
			   Source::fifo,
			   {{four_mebibytes_of_blanks}, {"krest"}},
			   "rest"},
		      Feed{"StreamSocketAfterMebibytesOfBlanks",
			   Source::stream_socket,
			   {{four_mebibytes_of_blanks}, {"\n\t x rest of line\nnext line\n"}},
			   " rest of line\nnext line\n"},
		      Feed{"NonBlockingPipeThatWaitsBetweenBlanks",
			   Source::pipe,
			   {{" \n", 100ms}, {std::string(100000, ' '), 100ms}, {"\tkrest"}},
			   "rest",
			   true},
		      Feed{"NonBlockingStreamSocketThatWaitsBetweenBlanks",
			   Source::stream_socket,
			   {{" \n", 100ms}, {std::string(100000, ' '), 100ms}, {"\tkrest"}},
			   "rest",
			   true},
		      Feed{"PipeWhoseWriterTricklesAByteAtATime", Source::pipe,
			   trickled(" \t \n  krest"), "rest"},
		      Feed{"StreamSocketWhoseWriterTricklesAByteAtATime", Source::stream_socket,
			   trickled(" \t \n  krest"), "rest"},
		      // A read takes one packet and drops what it leaves of it; the packets
		      // after the key's stay whole, whether the wait finds them one by one
		      // or all at once.
		      Feed{"PipeInPacketMode",
			   Source::packet_pipe,
			   {{" \t", 50ms}, {"\n", 50ms}, {"  kr"}, {"next"}, {"last"}},
			   "nextlast"},
		      Feed{"PipeInPacketModeWrittenAtOnce",
			   Source::packet_pipe,
			   {{" \t"}, {"\n"}, {" "}, {"  kr"}, {"next"}, {"last"}},
			   "nextlast",
			   false,
			   false,
			   true},
		      // Where the program can open no pipe to copy the bytes into, it reads
		      // them one at a time.
		      Feed{"PipeWhereTheProgramCanOpenNothing",
			   Source::pipe,
			   {{std::string(10000, ' ')}, {"krest"}},
			   "rest",
			   false,
			   true}),
    by_name);

class FirstByte : public NativeOnly<::testing::TestWithParam<Feed>>
{
};

// A key that comes first costs the wait one read of one byte, and nothing
// else: no look at the input and no pipe of its own.
TEST_P(FirstByte, ThatIsTheKeyTakesOneReadOfOneByte)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty())
		GTEST_SKIP() << why;
	const Feed &input = GetParam();
	const TemporaryDirectory directory;
	Ends ends;
	ASSERT_NO_FATAL_FAILURE(make_ends(ends, input.source, directory.path));
	ASSERT_TRUE(feed(ends.writer, input.chunks));
	const std::string log = directory.path + "/strace.log";
	Child child;
	start(child, strace,
	      {.arguments = {"-qq", "-o", log, "-e", "trace=read,recvfrom,recvmsg,tee,pipe,pipe2",
			     "-E", "ASAN_OPTIONS=detect_leaks=0", program_command.front()},
	       .input = Stream::descriptor,
	       .input_descriptor = ends.reader});
	ASSERT_TRUE(wait_for_exit(child));
	ASSERT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader), input.rest);
	std::vector<std::string> calls;
	std::istringstream trace(read_file(log));
	for (std::string line; std::getline(trace, line);)
		if (line.find("(0,") != std::string::npos || line.starts_with("pipe"))
			calls.push_back(line);
	ASSERT_EQ(calls.size(), 1U) << ::testing::PrintToString(calls);
	EXPECT_TRUE(calls.front().starts_with(R"(read(0, "k", 1))")) << calls.front();
	EXPECT_TRUE(calls.front().ends_with("= 1")) << calls.front();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FirstByte,
    ::testing::Values(Feed{"Pipe", Source::pipe, {{"krest"}}, "rest"},
		      Feed{"StreamSocket", Source::stream_socket, {{"krest"}}, "rest"}),
    by_name);

// A check that cannot run here is skipped, but not where CI=true, which
// must run them all.
bool in_ci()
{
	const char *const ci = std::getenv("CI");
	return ci != nullptr && std::string_view(ci) == "true";
}

// A loopback TCP connection: the program reads the accepted end.
void make_tcp_ends(Ends &ends)
{
	const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	ASSERT_NE(listener, -1) << std::strerror(errno);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof address;
	const bool listening =
	    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
	    listen(listener, 1) == 0 &&
	    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0;
	if (listening) {
		ends.writer = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (ends.writer != -1 &&
		    connect(ends.writer, reinterpret_cast<sockaddr *>(&address), sizeof address) ==
			0)
			ends.reader = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
	}
	const int error = errno;
	close(listener);
	ASSERT_NE(ends.reader, -1) << std::strerror(error);
}

// What a stream socket with a low-water mark is made of.
enum class Transport { tcp, unix_stream };

constexpr int low_water_mark = 100;

// A stream socket whose reader has a low-water mark of more bytes than the
// white space, the key and the rest make together.
void make_low_water_ends(Ends &ends, Transport transport, const std::string &directory)
{
	if (transport == Transport::tcp) {
		ASSERT_NO_FATAL_FAILURE(make_tcp_ends(ends));
	} else {
		ASSERT_NO_FATAL_FAILURE(make_ends(ends, Source::stream_socket, directory));
	}
	ASSERT_EQ(setsockopt(ends.reader, SOL_SOCKET, SO_RCVLOWAT, &low_water_mark,
			     sizeof low_water_mark),
		  0)
	    << std::strerror(errno);
}

int low_water_mark_of(int fd)
{
	int mark = 0;
	socklen_t length = sizeof mark;
	getsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &mark, &length);
	return mark;
}

struct LowWaterFeed {
	const char *name;
	Transport transport;
	std::vector<Chunk> chunks;
	bool written_first;
};

class LowWaterSocket : public ::testing::TestWithParam<LowWaterFeed>
{
};

// A stream socket that wakes no reader until a hundred bytes are there,
// and a blocking look or read waits for them: the wait takes what is there
// and no more, whether it was there from the start or comes during the
// wait, so that the key ends it with fewer bytes; the socket's mark is left
// as it was.
TEST_P(LowWaterSocket, EndsAtTheKeyWithFewerBytesThanTheMark)
{
	const LowWaterFeed &input = GetParam();
	const TemporaryDirectory directory;
	Ends ends;
	ASSERT_NO_FATAL_FAILURE(make_low_water_ends(ends, input.transport, directory.path));
	bool fed = input.written_first && feed(ends.writer, input.chunks);
	Child child;
	start_program(child, {.input = Stream::descriptor, .input_descriptor = ends.reader});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	std::thread writer([&] {
		if (!input.written_first)
			fed = feed(ends.writer, input.chunks);
	});
	const bool ended = wait_for_exit(child);
	writer.join();
	ASSERT_TRUE(fed) << std::strerror(errno);
	ASSERT_TRUE(ended) << "still waiting with fewer bytes than the low-water mark";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader), " rest");
	EXPECT_EQ(low_water_mark_of(ends.reader), low_water_mark);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LowWaterSocket,
    ::testing::Values(
	LowWaterFeed{"TcpWrittenFirst", Transport::tcp, {{" \t k rest"}}, true},
	LowWaterFeed{"TcpDuringTheWait", Transport::tcp, {{" \t", 100ms}, {" k rest"}}, false},
	LowWaterFeed{"TcpTrickled", Transport::tcp, trickled(" \t k rest"), false},
	LowWaterFeed{"UnixStreamWrittenFirst", Transport::unix_stream, {{" \t k rest"}}, true},
	LowWaterFeed{"UnixStreamDuringTheWait",
		     Transport::unix_stream,
		     {{" \t", 100ms}, {" k rest"}},
		     false}),
    by_name);

struct Refusal {
	const char *name;
	Source source;
	// The call that the tracer makes fail, and how: the error, and which
	// calls where not all.
	const char *call;
	const char *error;
	// The input is a TCP socket with a low-water mark instead.
	bool low_water = false;
};

class RefusedLookAhead : public NativeOnly<::testing::TestWithParam<Refusal>>
{
};

// A look at the input that the system refuses, for whatever reason but an
// interruption, sends the wait to reading one byte at a time, and a refused
// take of the white space seen, to reading it: the key still ends the wait
// and the rest stays.  The tracer makes such calls fail.
TEST_P(RefusedLookAhead, FallsBackAndLeavesTheRest)
{
	if (const std::string why = why_tracing_cannot_run(); !why.empty()) {
		if (in_ci())
			FAIL() << why << " (Debian package strace), and CI=true";
		GTEST_SKIP() << why << " (Debian package strace)";
	}
	const Refusal &refusal = GetParam();
	const TemporaryDirectory directory;
	Ends ends;
	if (refusal.low_water) {
		ASSERT_NO_FATAL_FAILURE(make_low_water_ends(ends, Transport::tcp, directory.path));
	} else {
		ASSERT_NO_FATAL_FAILURE(make_ends(ends, refusal.source, directory.path));
	}
	ASSERT_TRUE(feed(ends.writer, {{std::string(1000, ' ') + "\n\t"}}));
	const std::string log = directory.path + "/strace.log";
	const std::string call = refusal.call;
	Child child;
	start(child, strace,
	      {.arguments = {"-qq", "-o", log, "-e", "trace=" + call, "-e",
			     "inject=" + call + ":error=" + refusal.error, "-E",
			     "ASAN_OPTIONS=detect_leaks=0", program_command.front()},
	       .input = Stream::descriptor,
	       .input_descriptor = ends.reader});
	// The key comes once the program has looked at the white space alone,
	// and taken it.
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	EXPECT_TRUE(still_running_after(child, settle)) << "the wait ended without its key";
	ASSERT_TRUE(feed(ends.writer, {{"krest"}})) << std::strerror(errno);
	ASSERT_TRUE(wait_for_exit(child)) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader), "rest");
	EXPECT_NE(read_file(log).find("(INJECTED)"), std::string::npos)
	    << "the program made no " << call << " call to refuse";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedLookAhead,
    ::testing::Values(
	Refusal{"PipeCopyNotPermitted", Source::pipe, "tee", "EPERM"},
	Refusal{"PipeCopyOutOfMemory", Source::pipe, "tee", "ENOMEM"},
	Refusal{"PipeCopyNotImplemented", Source::pipe, "tee", "ENOSYS"},
	Refusal{"FifoCopyInvalid", Source::fifo, "tee", "EINVAL"},
	Refusal{"PrivatePipeNotImplemented", Source::pipe, "pipe2", "ENOSYS"},
	Refusal{"SocketLookNotPermitted", Source::stream_socket, "recvfrom", "EPERM"},
	Refusal{"SocketLookOutOfMemory", Source::stream_socket, "recvfrom", "ENOMEM"},
	Refusal{"SocketLookNotImplemented", Source::stream_socket, "recvfrom", "ENOSYS"},
	Refusal{"SocketLookInvalid", Source::stream_socket, "recvfrom", "EINVAL"},
	Refusal{"LowWaterSocketLookNotPermitted", Source::stream_socket, "recvfrom", "EPERM", true},
	// The first look succeeds, and the take of what it saw fails.
	Refusal{"PipeTakeInvalid", Source::pipe, "splice", "EINVAL"},
	Refusal{"FifoTakeNotImplemented", Source::fifo, "splice", "ENOSYS"},
	Refusal{"SocketTakeNotPermitted", Source::stream_socket, "recvfrom", "EPERM:when=2"},
	Refusal{"TcpTakeNotPermitted", Source::stream_socket, "recvfrom", "EPERM:when=2", true}),
    by_name);

struct SeenTake {
	const char *name;
	Source source;
	bool tcp;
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
	if (const std::string why = why_tracing_cannot_run(); !why.empty()) {
		if (in_ci())
			FAIL() << why << " (Debian package strace), and CI=true";
		GTEST_SKIP() << why << " (Debian package strace)";
	}
	const SeenTake &take = GetParam();
	const TemporaryDirectory directory;
	Ends ends;
	if (take.tcp) {
		ASSERT_NO_FATAL_FAILURE(make_tcp_ends(ends));
	} else {
		ASSERT_NO_FATAL_FAILURE(make_ends(ends, take.source, directory.path));
	}
	const std::string log = directory.path + "/strace.log";
	Child child;
	start(child, strace,
	      {.arguments = {"-qq", "-o", log, "-e", std::string("trace=") + take.call, "-E",
			     "ASAN_OPTIONS=detect_leaks=0", program_command.front()},
	       .input = Stream::descriptor,
	       .input_descriptor = ends.reader});
	bool fed = false;
	std::thread writer([&] {
		fed = feed(ends.writer, {{std::string(std::size_t{1} << 20U, ' ')}, {"	krest"}});
	});
	const bool ended = wait_for_exit(child);
	writer.join();
	ASSERT_TRUE(fed) << std::strerror(errno);
	ASSERT_TRUE(ended) << "still waiting";
	EXPECT_EQ(child.status, 0) << child.err;
	EXPECT_EQ(what_is_left(ends.reader), "rest");
	EXPECT_NE(read_file(log).find(take.sign), std::string::npos)
	    << "no uncopied take in the trace: " << read_file(log).substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WhiteSpaceSeen,
    ::testing::Values(SeenTake{"Pipe", Source::pipe, false, "splice", "splice(0,"},
		      SeenTake{"Fifo", Source::fifo, false, "splice", "splice(0,"},
		      SeenTake{"TcpSocket", Source::stream_socket, true, "recvfrom", "MSG_TRUNC"}),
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
		Ends ends;
		ASSERT_NO_FATAL_FAILURE(make_ends(ends, Source::pipe, directory.path));
		std::array<Child, 2> waiters;
		for (Child &waiter : waiters) {
			start_program(
			    waiter, {.input = Stream::descriptor, .input_descriptor = ends.reader});
			ASSERT_TRUE(read_until(waiter, holds_whole_page)) << waiter.out;
		}
		ASSERT_TRUE(write_whole(ends.writer, written)) << std::strerror(errno);
		for (Child &waiter : waiters) {
			ASSERT_TRUE(wait_for_exit(waiter))
			    << "round " << round << ": still waiting";
			EXPECT_EQ(waiter.status, 0) << waiter.err;
		}
		const std::string left = what_is_left(ends.reader);
		EXPECT_TRUE(written.ends_with(left) && left.ends_with(" rest"))
		    << "round " << round << " left \"" << left << "\"";
	}
}

} // namespace
