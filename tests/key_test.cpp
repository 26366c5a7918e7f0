// Tests of finding the key in what the wait reads, with scripted reads.
#include "key.hpp"
#include "named_cases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// What one read gives: bytes, or the end of input (empty), or a failure.
struct Read {
	std::string bytes;
	bool fails = false;
};

struct Reads {
	const char *name;
	std::vector<Read> reads;
	std::size_t calls;
	std::ptrdiff_t past_key;
};

class CountReadPastKey : public ::testing::TestWithParam<Reads>
{
};

TEST_P(CountReadPastKey, StopsAtTheFirstByteThatIsNotWhiteSpace)
{
	const Reads &script = GetParam();
	std::size_t calls = 0;
	const auto read = [&](char *buffer, std::size_t size) -> long {
		const Read &next = script.reads.at(calls++);
		if (next.fails)
			return -1;
		EXPECT_LE(next.bytes.size(), size);
		std::copy(next.bytes.begin(), next.bytes.end(), buffer);
		return static_cast<long>(next.bytes.size());
	};
	std::string buffer(16, '\0');
	EXPECT_EQ(count_read_past_key(read, buffer.data(), buffer.size()), script.past_key);
	EXPECT_EQ(calls, script.calls) << "read too far, or not far enough";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CountReadPastKey,
    ::testing::Values(Reads{"KeyFirst", {{"x rest"}}, 1, 5}, Reads{"KeyLast", {{" \t x"}}, 1, 0},
		      Reads{"WhiteSpaceOverSeveralReads", {{" \t\n"}, {"\r\v\f"}, {"\nk!"}}, 3, 1},
		      Reads{"EndOfInput", {{" \n"}, {""}}, 2, 0},
		      Reads{"FailedRead", {{" "}, {"", true}}, 2, 0},
		      Reads{"NulIsAKey", {{std::string("\0z", 2)}}, 1, 1},
		      Reads{"ByteAbove127IsAKey", {{"\xff"}}, 1, 0}),
    by_name);

struct Text {
	const char *name;
	std::string bytes;
	// Where the key is, or the length of bytes where there is none.
	std::size_t key;
};

class FindKey : public ::testing::TestWithParam<Text>
{
};

// Runs of blanks are passed over many bytes at a time: the key is found
// where it is, whether it falls in the first word or block, inside a later
// one or after the last whole one, and other white space inside a run is
// skipped too.
TEST_P(FindKey, FindsTheFirstByteThatIsNotWhiteSpace)
{
	const Text &text = GetParam();
	const char *const begin = text.bytes.data();
	const char *const end = begin + text.bytes.size();
	EXPECT_EQ(static_cast<std::size_t>(find_key(begin, end) - begin), text.key);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindKey,
    ::testing::Values(
	Text{"Empty", "", 0}, Text{"KeyFirst", "k       ", 0},
	Text{"KeyAtTheEndOfTheFirstWord", "       k", 7},
	Text{"KeyInsideTheThirdWord", std::string(19, ' ') + "k" + std::string(12, ' '), 19},
	Text{"KeyAfterTheLastWholeWord", std::string(16, ' ') + "  k", 18},
	Text{"OnlyBlanks", std::string(35, ' '), 35},
	Text{"TabInsideARunOfBlanks", std::string(9, ' ') + "\t" + std::string(9, ' ') + "k", 19},
	Text{"NulInsideAWord", std::string(3, ' ') + std::string(1, '\0') + "    ", 3},
	// Runs long enough for the blocks of 256 bytes that the compare of
	// vectors passes over in one step.
	Text{"KeyAtTheEndOfTheFirstBlock", std::string(255, ' ') + "k" + std::string(256, ' '),
	     255},
	Text{"KeyInTheLastVectorOfABlock",
	     std::string(256 + 250, ' ') + "k" + std::string(261, ' '), 506},
	Text{"KeyInsideALaterBlock", std::string(512 + 100, ' ') + "k" + std::string(155, ' '),
	     612},
	Text{"KeyAfterTheLastWholeBlock", std::string(512 + 5, ' ') + "k", 517},
	Text{"BlankWithItsHighBitSet", std::string(300, ' ') + "\xa0" + std::string(211, ' '), 300},
	Text{"KeyInTheBlockAfterOneWithATab",
	     std::string(100, ' ') + "\t" + std::string(499, ' ') + "k" + std::string(500, ' '),
	     600},
	Text{"OnlyBlanksOverBlocks", std::string(1000, ' '), 1000}),
    by_name);

TEST(WhiteSpace, IsExactlyTheSixBytesOfTheClassicLocale)
{
	std::string white;
	for (int byte = -128; byte <= 127; ++byte)
		if (is_white_space(static_cast<char>(byte)))
			white += static_cast<char>(byte);
	EXPECT_EQ(white, "\t\n\v\f\r ");
}

} // namespace
