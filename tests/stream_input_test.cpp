// Tests of the wait on a stream input, a pipe, a FIFO or a stream socket,
// whose white space it looks at before it takes it: through real pipes and
// sockets.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
	Kind input;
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
		GTEST_SKIP() << "skipped: " << why;
	const TemporaryDirectory directory;
	const Ends ends = make_ends(input.input, directory.path);
	bool fed = false;
	if (input.written_first)
		fed = feed(ends.writer.get(), input.chunks);
	Child child;
	start_program(child, {.environment = no_leak_check, .input = given(ends.reader.get())});
	ASSERT_TRUE(read_until(child, holds_whole_page)) << child.out;
	if (const std::string reason = limit_descriptors(child, input.descriptors); !reason.empty())
		GTEST_SKIP() << "skipped: " << reason;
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
	     .input = Kind::pipe,
	     .chunks = {{four_mebibytes_of_blanks}, {"\n\t x rest of line\nnext line\n"}},
	     .rest = " rest of line\nnext line\n"},
	Feed{.name = "FifoAfterMebibytesOfBlanks",
	     .input = Kind::fifo,
	     .chunks = {{four_mebibytes_of_blanks}, {"krest"}},
	     .rest = "rest"},
	Feed{.name = "StreamSocketAfterMebibytesOfBlanks",
	     .input = Kind::stream_socket,
	     .chunks = {{four_mebibytes_of_blanks}, {"\n\t x rest of line\nnext line\n"}},
	     .rest = " rest of line\nnext line\n"},
	Feed{.name = "NonBlockingPipeThatWaitsBetweenBlanks",
	     .input = Kind::nonblocking_pipe,
	     .chunks = {{" \n", 100ms}, {std::string(100000, ' '), 100ms}, {"\tkrest"}},
	     .rest = "rest"},
	Feed{.name = "NonBlockingStreamSocketThatWaitsBetweenBlanks",
	     .input = Kind::nonblocking_stream_socket,
	     .chunks = {{" \n", 100ms}, {std::string(100000, ' '), 100ms}, {"\tkrest"}},
	     .rest = "rest"},
	Feed{.name = "PipeWhoseWriterTricklesAByteAtATime",
	     .input = Kind::pipe,
	     .chunks = trickled(" \t \n  krest"),
	     .rest = "rest"},
	Feed{.name = "StreamSocketWhoseWriterTricklesAByteAtATime",
	     .input = Kind::stream_socket,
	     .chunks = trickled(" \t \n  krest"),
	     .rest = "rest"},
	// A read takes one packet and drops what it leaves of it; the packets
	// after the key's stay whole, whether the wait finds them one by one
	// or all at once.
	Feed{.name = "PipeInPacketMode",
	     .input = Kind::packet_pipe,
	     .chunks = {{" \t", 50ms}, {"\n", 50ms}, {"  kr"}, {"next"}, {"last"}},
	     .rest = "nextlast"},
	Feed{.name = "PipeInPacketModeWrittenAtOnce",
	     .input = Kind::packet_pipe,
	     .chunks = {{" \t"}, {"\n"}, {" "}, {"  kr"}, {"next"}, {"last"}},
	     .rest = "nextlast",
	     .written_first = true},
	// Where the program can open no pipe to copy the bytes into, it reads
	// them one at a time.
	Feed{.name = "PipeWhereTheProgramCanOpenNothing",
	     .input = Kind::pipe,
	     .chunks = {{std::string(10000, ' ')}, {"krest"}},
	     .rest = "rest",
	     .descriptors = Descriptors::none}),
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
						.input = Kind::pipe,
						.chunks = {{"krest"}},
						.rest = "rest"},
					   Feed{.name = "StreamSocket",
						.input = Kind::stream_socket,
						.chunks = {{"krest"}},
						.rest = "rest"}),
			 by_name);

} // namespace
