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
	const std::ptrdiff_t seen = peek_once(fd, peek, buffer.data(), buffer.size());
	ASSERT_EQ(seen, static_cast<std::ptrdiff_t>(written.size()));
	constexpr std::size_t asked = 1000;
	const std::ptrdiff_t taken = discard_seen(fd, peek, buffer.data(), asked);
	stop_peeking(peek);
	if (taken == -1 && errno == ENOTSUP)
		SKIP_FOR("this system takes no white space seen of " + name_of(kind) + " uncopied");
	ASSERT_GT(taken, 0) << std::strerror(errno);
	EXPECT_LE(taken, static_cast<std::ptrdiff_t>(asked));
	EXPECT_EQ(what_is_left(fd), written.substr(static_cast<std::size_t>(taken)));
}

INSTANTIATE_TEST_SUITE_P(Inputs, TakeOfWhiteSpaceSeen,
			 ::testing::Values(StreamKind::pipe, StreamKind::fifo,
					   StreamKind::stream_socket, StreamKind::tcp_socket),
			 by_name);

} // namespace
