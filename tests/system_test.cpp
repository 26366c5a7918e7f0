// Tests of the calls by which the wait looks at a stream input and takes the white space seen.
#include "harness.hpp"
#include "system.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{

class TakeOfWhiteSpaceSeen : public ::testing::TestWithParam<StreamKind>
{
};

// A take of the white space seen takes no more than it is asked for,
// whatever the input holds after it: the bytes past the look may be the key
// and the rest.  The input holds twice what is asked, in one write, so that
// nothing but the count asked bounds the take.
TEST_P(TakeOfWhiteSpaceSeen, TakesNoMoreThanItIsAsked)
{
	const StreamKind kind = GetParam();
	if (const std::string why = why_unavailable(kind); !why.empty())
		SKIP_FOR(why);
	const TemporaryDirectory directory;
	const Ends ends = make_ends(kind, directory.path);
	const std::string written = std::string(2000, ' ') + "krest";
	ASSERT_TRUE(write_whole(ends.writer.get(), written));
	const int fd = ends.reader.get();
	const Peek peek = start_peeking(fd, input_kind(fd));
	std::array<char, 4096> buffer{};
	const Result seen = peek_once(fd, peek, buffer.data(), buffer.size());
	ASSERT_EQ(seen.outcome, Outcome::got) << std::strerror(errno);
	ASSERT_EQ(seen.count, written.size());
	constexpr std::size_t asked = 1000;
	const Result taken = discard_seen(fd, peek, buffer.data(), asked);
	stop_peeking(peek);
	if (peek.take == Take::reading)
		SKIP_FOR("this system takes no white space seen of " + name_of(kind) + " uncopied");
	ASSERT_EQ(taken.outcome, Outcome::got) << std::strerror(errno);
	EXPECT_LE(taken.count, asked);
	EXPECT_EQ(what_is_left(fd), written.substr(taken.count));
}

INSTANTIATE_TEST_SUITE_P(Inputs, TakeOfWhiteSpaceSeen,
			 ::testing::Values(StreamKind::pipe, StreamKind::fifo,
					   StreamKind::stream_socket, StreamKind::tcp_socket),
			 by_name);

} // namespace
