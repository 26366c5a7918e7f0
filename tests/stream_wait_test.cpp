// Tests of the wait on streams, and of the program under a small stack: through real pipes and
// sockets.
#include "child_process.hpp"
#include "program_command.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

const std::string emulator = emulator_path;
const std::string strace = strace_path;
const std::string native_only = "runs only where the program runs natively, not under " + emulator;

// The program's input, made by the test, which keeps both ends.
enum class Source { pipe, packet_pipe, fifo, stream_socket, datagram_socket, file };

// One write to the input, then a pause.
struct Chunk {
	std::string bytes;
	std::chrono::milliseconds pause{0};
};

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

void close_if_open(int fd)
{
	if (fd != -1)
		close(fd);
}

// The two ends of an input: the program reads from reader, the test writes
// to writer and, after the program, reads the rest from reader.
struct Ends {
	int reader = -1;
	int writer = -1;
	std::string why_not{};

	Ends() = default;
	Ends(const Ends &) = delete;
	Ends &operator=(const Ends &) = delete;
	~Ends()
	{
		close_if_open(reader);
		if (writer != reader)
			close_if_open(writer);
	}
};

void make_ends(Ends &ends, Source source, const std::string &directory)
{
	std::array<int, 2> pair{-1, -1};
	switch (source) {
	case Source::pipe:
		ASSERT_EQ(pipe2(pair.data(), O_CLOEXEC), 0) << std::strerror(errno);
		break;
	case Source::packet_pipe:
#if defined(__linux__) && defined(O_DIRECT)
		ASSERT_EQ(pipe2(pair.data(), O_CLOEXEC | O_DIRECT), 0) << std::strerror(errno);
#else
		ends.why_not = "only Linux has pipes in packet mode";
		return;
#endif
		break;
	case Source::fifo: {
		const std::string path = directory + "/fifo";
		ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
		// Open for both, so that opening does not block and the test's
		// one descriptor both writes and reads what is left.
		pair[0] = open(path.c_str(), O_RDWR | O_CLOEXEC);
		ASSERT_NE(pair[0], -1) << std::strerror(errno);
		pair[1] = pair[0];
		break;
	}
	case Source::stream_socket:
	case Source::datagram_socket: {
		const int type = source == Source::stream_socket ? SOCK_STREAM : SOCK_DGRAM;
		ASSERT_EQ(socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, pair.data()), 0)
		    << std::strerror(errno);
		break;
	}
	case Source::file: {
		const std::string path = directory + "/input";
		pair[1] = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
		ASSERT_NE(pair[1], -1) << std::strerror(errno);
		pair[0] = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_NE(pair[0], -1) << std::strerror(errno);
		break;
	}
	}
	ends.reader = pair[0];
	ends.writer = pair[1];
}

// Writes every chunk, pausing after each; false if a write fails.
bool feed(int fd, const std::vector<Chunk> &chunks)
{
	for (const Chunk &chunk : chunks) {
		std::string_view left = chunk.bytes;
		while (!left.empty()) {
			const ssize_t count = write(fd, left.data(), left.size());
			if (count == -1 && errno == EINTR)
				continue;
			if (count <= 0)
				return false;
			left.remove_prefix(static_cast<std::size_t>(count));
		}
		std::this_thread::sleep_for(chunk.pause);
	}
	return true;
}

// All that fd holds now, read without waiting for more.
std::string what_is_left(int fd)
{
	const int flags = fcntl(fd, F_GETFL);
	fcntl(fd, F_SETFL, flags | O_NONBLOCK);
	std::string left;
	std::array<char, 65536> block{};
	for (;;) {
		const ssize_t count = read(fd, block.data(), block.size());
		if (count > 0)
			left.append(block.data(), static_cast<std::size_t>(count));
		else if (count == 0 || errno != EINTR)
			return left;
	}
}

// Lowers the limit of open descriptors of the process pid to none, so that
// it can open no pipe of its own; returns why it cannot, or nothing.
std::string forbid_descriptors(pid_t pid)
{
#ifdef __linux__
	const rlimit none{0, 0};
	if (prlimit(pid, RLIMIT_NOFILE, &none, nullptr) == -1)
		return std::string("prlimit: ") + std::strerror(errno);
	return {};
#else
	static_cast<void>(pid);
	return "setting another process's descriptor limit needs prlimit, which only Linux has";
#endif
}

bool holds_whole_page(const Child &child)
{
	return std::count(child.out.begin(), child.out.end(), ' ') >= 500;
}

Launch with_program(Launch launch)
{
	launch.arguments.insert(launch.arguments.begin(), program_command.begin() + 1,
				program_command.end());
	return launch;
}

class StreamWait : public ::testing::TestWithParam<Feed>
{
};

// However the white space before the key comes, in one long run or a byte
// at a time, to a blocking or non-blocking input, the wait takes the key and
// nothing after it.
TEST_P(StreamWait, TakesTheKeyAndLeavesTheRestWhole)
{
	const Feed &input = GetParam();
	if (input.no_descriptors_left && !emulator.empty())
		GTEST_SKIP() << native_only;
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
	// The sanitizers' leak check opens files as the program ends.
	start(child, program_command.front(),
	      with_program({.environment = std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0"},
			    .input = Stream::descriptor,
			    .input_descriptor = ends.reader}));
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

class FirstByte : public ::testing::TestWithParam<Feed>
{
};

// Whether strace can trace a child here; a container may forbid it.
bool tracing_is_permitted()
{
	Child child;
	run(child, strace, {.arguments = {"-qq", "-o", "/dev/null", "true"}});
	return child.status == 0;
}

// A key that comes first costs the wait one read of one byte, and nothing
// else: no look at the input and no pipe of its own.
TEST_P(FirstByte, ThatIsTheKeyTakesOneReadOfOneByte)
{
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	if (strace.empty())
		GTEST_SKIP() << "strace is not installed";
	if (!tracing_is_permitted())
		GTEST_SKIP() << "tracing is not permitted here";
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

struct SmallStack {
	const char *name;
	Source source;
	int kibibytes;
};

class UnderSmallStack : public ::testing::TestWithParam<SmallStack>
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
	if (!emulator.empty())
		GTEST_SKIP() << native_only;
	if (sanitized)
		GTEST_SKIP() << "the sanitizers' run-time library needs a larger stack of its own";
	const SmallStack &limit = GetParam();
	const TemporaryDirectory directory;
	Ends ends;
	ASSERT_NO_FATAL_FAILURE(make_ends(ends, limit.source, directory.path));
	// White space, the key, and a record or the rest after it.
	const std::vector<Chunk> chunks = limit.source == Source::datagram_socket
					      ? std::vector<Chunk>{{" \n"}, {"  krest"}, {"next"}}
					      : std::vector<Chunk>{{" \n  krest"}};
	const std::string rest = limit.source == Source::datagram_socket ? "next" : "rest";
	ASSERT_TRUE(feed(ends.writer, chunks));
	if (limit.source == Source::file) {
		ASSERT_EQ(lseek(ends.reader, 0, SEEK_SET), 0);
	}
	// The limit is set in the shell that then starts the program, with a
	// small environment, which the system puts on the same stack.  The
	// loader of a dynamic program binds each function of the C library at
	// its first call, on the caller's stack, in frames larger than all of
	// the program's own; told to bind them all as it starts, it does so in
	// the C library's start-up instead.
	Launch launch{
	    .arguments = {"-c", "ulimit -s " + std::to_string(limit.kibibytes) + R"( && exec "$@")",
			  "sh"},
	    .environment = std::vector<std::string>{"LD_BIND_NOW=1"},
	    .input = Stream::descriptor,
	    .input_descriptor = ends.reader};
	launch.arguments.insert(launch.arguments.end(), program_command.begin(),
				program_command.end());
	Child child;
	start(child, shell_path, launch);
	ASSERT_TRUE(wait_for_exit(child));
	EXPECT_EQ(child.status, 0)
	    << "128 + " << SIGSEGV << " is a crash for want of stack; " << child.err;
	EXPECT_EQ(std::count(child.out.begin(), child.out.end(), ' '), 500);
	EXPECT_EQ(what_is_left(ends.reader), rest);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, UnderSmallStack,
    ::testing::Values(
	SmallStack{"DatagramSocket16KiB", Source::datagram_socket, 16},
	SmallStack{"DatagramSocket32KiB", Source::datagram_socket, 32},
	SmallStack{"DatagramSocket64KiB", Source::datagram_socket, 64},
	SmallStack{"File16KiB", Source::file, 16}, SmallStack{"File32KiB", Source::file, 32},
	SmallStack{"File64KiB", Source::file, 64}, SmallStack{"Pipe16KiB", Source::pipe, 16},
	SmallStack{"Pipe32KiB", Source::pipe, 32}, SmallStack{"Pipe64KiB", Source::pipe, 64}),
    by_name);

} // namespace
