// Tests of finding the key in what the wait reads, with scripted reads.
#include "key.hpp"
#include "named_cases.hpp"
#include "skip.hpp"
#include "white_space_runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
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
	// Two blocks, so that the scan may turn wide.
	std::string buffer(2 * white_space_block, '\0');
	EXPECT_EQ(count_read_past_key(read, buffer.data(), buffer.size()), script.past_key);
	EXPECT_EQ(calls, script.calls) << "read too far, or not far enough";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CountReadPastKey,
    ::testing::Values(Reads{"KeyFirst", {{"x rest"}}, 1, 5}, Reads{"KeyLast", {{" \t x"}}, 1, 0},
		      Reads{"WhiteSpaceOverSeveralReads", {{" \t\n"}, {"\r\v\f"}, {"\nk!"}}, 3, 1},
		      Reads{"EndOfInput", {{" \n"}, {""}}, 2, 0},
		      // A read that fills the buffer with white space turns the
		      // scan to the wide one where the processor has it, which finds
		      // the key past a whole block of the next read.
		      Reads{"KeyAfterAReadThatFilledTheBuffer",
			    {{std::string(2 * white_space_block, '\n')},
			     {white_space(WhiteSpace::random_six, white_space_block + 44) + "key"}},
			    2,
			    2},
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

// One byte, white space or not, set among white space at every position of
// a run of whole and partial blocks.
struct Placed {
	const char *name;
	char byte;
};

// The scan in portable vectors, or in the wide vectors of a processor that
// has them.
enum class Scan { portable, wide };

class FindKeyAmongWhiteSpace : public ::testing::TestWithParam<std::tuple<Placed, Scan>>
{
};

// Where a byte that is not white space lies, by a look at each byte in turn
// against the six listed here, not by the scan's own test.
std::size_t key_byte_by_byte(std::string_view text)
{
	const std::size_t key = text.find_first_not_of(" \t\n\v\f\r");
	return key == std::string_view::npos ? text.size() : key;
}

// Each run of white space that users send around the byte: runs of one
// byte or of pairs, which repeat from block to block, the six in turn, so
// that the byte meets each of them in each of a vector's lanes, and the six
// at random.  The runs end inside a block, at its edge and past it, and
// begin at an edge of the buffer's words and off it; the longest reaches
// past the blocks tested byte by byte into the first that may pass as a
// repeat, and the byte is set at each position of the last tested, of that
// one and of the partial block after it.  The wide scan, which the wait
// takes for long runs, is held to the same.
TEST_P(FindKeyAmongWhiteSpace, IsFoundWhereALookAtEachByteFindsIt)
{
	const char byte = std::get<Placed>(GetParam()).byte;
	KeyFinder find = find_key;
	if (std::get<Scan>(GetParam()) == Scan::wide) {
		SKIP_UNLESS_BUILT_FOR(wide_scan_built,
				      "the scan in wide vectors is built for x86-64 alone");
		find = widest_find_key();
		if (find == find_key)
			SKIP_FOR("this processor has no AVX2, which the wide scan needs");
	}
	constexpr std::size_t block = white_space_block;
	struct Span {
		std::size_t length;
		// The first position of the byte.
		std::size_t from;
	};
	constexpr std::size_t tested = blocks_before_a_repeat;
	constexpr std::array<Span, 6> spans{{{block - 1, 0},
					     {block, 0},
					     {block + 1, 0},
					     {2 * block, 0},
					     {3 * block + 7, 0},
					     {(tested + 1) * block + 7, (tested - 1) * block}}};
	for (const NamedWhiteSpace &each : white_space_runs) {
		const std::string white = white_space(each.run, spans.back().length + 3);
		for (const Span span : spans)
			for (const std::size_t offset : {std::size_t{0}, std::size_t{3}})
				for (std::size_t at = span.from; at < span.length; ++at) {
					std::string text = white.substr(0, offset + span.length);
					text[offset + at] = byte;
					const std::string_view run =
					    std::string_view(text).substr(offset);
					const auto found = static_cast<std::size_t>(
					    find(run.data(), run.data() + run.size()) - run.data());
					ASSERT_EQ(found, key_byte_by_byte(run))
					    << "the byte at " << at << " of " << span.length
					    << " bytes from offset " << offset << " among "
					    << each.name;
				}
	}
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, FindKeyAmongWhiteSpace,
    ::testing::Combine(::testing::Values(Placed{"Blank", ' '}, Placed{"Tab", '\t'},
					 Placed{"LineFeed", '\n'}, Placed{"VerticalTab", '\v'},
					 Placed{"FormFeed", '\f'}, Placed{"CarriageReturn", '\r'},
					 Placed{"Nul", '\0'}, Placed{"Backspace", '\x08'},
					 Placed{"ShiftOut", '\x0e'},
					 Placed{"UnitSeparator", '\x1f'},
					 Placed{"ExclamationMark", '!'}, Placed{"Delete", '\x7f'},
					 Placed{"TabWithItsHighBitSet", '\x89'},
					 Placed{"CarriageReturnWithItsHighBitSet", '\x8d'},
					 Placed{"NextLine", '\x85'}, Placed{"NoBreakSpace", '\xa0'},
					 Placed{"ByteFF", '\xff'}),
		       ::testing::Values(Scan::portable, Scan::wide)),
    [](const auto &test) {
	    return std::string(std::get<Placed>(test.param).name) +
		   (std::get<Scan>(test.param) == Scan::wide ? "InWideVectors" : "");
    });

TEST(WhiteSpace, IsExactlyTheSixBytesOfTheClassicLocale)
{
	std::string white;
	for (int byte = -128; byte <= 127; ++byte)
		if (is_white_space(static_cast<char>(byte)))
			white += static_cast<char>(byte);
	EXPECT_EQ(white, "\t\n\v\f\r ");
}

} // namespace
