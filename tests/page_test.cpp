// Tests of the page: what scripted generator values make of it, and its shape.
#include "generator.hpp"
#include "known_pages.hpp"
#include "los.hpp"
#include "named_cases.hpp"
#include "page.hpp"
#include "page_of_seed.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Call = std::pair<int, int>; // span and offset of one draw

constexpr Call word_length{6, 3};
constexpr Call letter_class{100, 0};
constexpr Call consonant{14, 0};
constexpr Call vowel{5, 0};

// Hands out scripted generator values, then zeros, and records each draw.
// Zeros make every later word "bbb", so a script's effect is easy to see.
struct ScriptedDraw {
	std::vector<int> values;
	std::vector<Call> calls;

	int operator()(int span, int offset)
	{
		const std::size_t next = calls.size();
		calls.emplace_back(span, offset);
		const int value = next < values.size() ? values[next] : 0;
		return scale_value(value, span, offset);
	}
};

// Generator values that give particular results.
constexpr int three_positions = 0;    // 0 * 6 / 32767 + 3
constexpr int class_fifty = 16384;    // 1638400 / 32767 = 50.0015
constexpr int top = generator_max;    // 9 positions, class 100, index 14 or 5
constexpr int index_thirteen = 32766; // 13.9996 for 14 consonants
constexpr int index_two = 16383;      // 2.4999 for 5 vowels

struct Script {
	const char *name;
	std::vector<int> values;
	std::string begins_with;
	std::vector<Call> first_calls;
};

class ScriptedPage : public ::testing::TestWithParam<Script>
{
};

TEST_P(ScriptedPage, DrawsInOrderAndAppendsWhatTheValuesSay)
{
	const Script &script = GetParam();
	ScriptedDraw draw{script.values, {}};
	const Page page = make_page(draw);
	const std::string_view text = page.text();
	EXPECT_EQ(text.substr(0, script.begins_with.size()), script.begins_with);
	ASSERT_GE(draw.calls.size(), script.first_calls.size());
	const std::vector<Call> first(draw.calls.begin(),
				      draw.calls.begin() +
					  static_cast<std::ptrdiff_t>(script.first_calls.size()));
	EXPECT_EQ(first, script.first_calls);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedPage,
    ::testing::Values(
	// Class 50, then a consonant at index 13, then class 100 and a vowel at 2.
	Script{
	    "WorkedExample",
	    {three_positions, class_fifty, 0, index_thirteen, top, index_two},
	    "wi bbb ",
	    {word_length, letter_class, letter_class, consonant, letter_class, vowel, word_length}},
	Script{"FiftyTakesOneValueAndAppendsNothing",
	       {three_positions, 0, 0, class_fifty, 0, 0},
	       "bb bbb ",
	       {word_length, letter_class, consonant, letter_class, letter_class, consonant,
		word_length}},
	Script{"FirstWordOfFiftiesLeavesALeadingBlank",
	       {three_positions, class_fifty, class_fifty, class_fifty},
	       " bbb ",
	       {word_length, letter_class, letter_class, letter_class, word_length}},
	Script{"EmptyWordLeavesTwoBlanksInARow",
	       {0, 0, 0, 0, 0, 0, 0, three_positions, class_fifty, class_fifty, class_fifty},
	       "bbb  bbb ",
	       {word_length, letter_class, consonant, letter_class, consonant, letter_class,
		consonant, word_length, letter_class, letter_class, letter_class, word_length}},
	Script{"ClassHundredAppendsAVowel",
	       {three_positions, top, 0, top, 0, 0, 0},
	       "aab bbb ",
	       {word_length, letter_class, vowel, letter_class, vowel, letter_class, consonant,
		word_length}},
	// The top value as an index takes the last letter and no extra value.
	Script{"TopIndexTakesTheLastLetter",
	       {three_positions, 0, top, top, top, 0, 0},
	       "wub bbb ",
	       {word_length, letter_class, consonant, letter_class, vowel, letter_class, consonant,
		word_length}},
	Script{"TopLengthGivesNinePositions",
	       {top},
	       "bbbbbbbbb bbb ",
	       {word_length,  letter_class, consonant,    letter_class, consonant,
		letter_class, consonant,    letter_class, consonant,    letter_class,
		consonant,    letter_class, consonant,    letter_class, consonant,
		letter_class, consonant,    letter_class, consonant,    word_length}}),
    by_name);

TEST(Page, AWordOfNPositionsWithZFiftiesTakesOnePlusTwoNMinusZValues)
{
	for (int positions = 3; positions <= 9; ++positions) {
		// The smallest generator value that gives this many positions.
		int length_value = 0;
		while (scale_value(length_value, 6, 3) < positions)
			++length_value;
		for (int fifties = 0; fifties <= positions; ++fifties) {
			ScriptedDraw draw{{length_value}, {}};
			draw.values.insert(draw.values.end(), static_cast<std::size_t>(fifties),
					   class_fifty);
			draw.values.insert(draw.values.end(),
					   2 * static_cast<std::size_t>(positions - fifties), 0);
			const Page page = make_page(draw);
			const auto second_word =
			    std::find(draw.calls.begin() + 1, draw.calls.end(), word_length);
			EXPECT_EQ(second_word - draw.calls.begin(), 1 + 2 * positions - fifties)
			    << positions << " positions, " << fifties << " fifties";
			EXPECT_EQ(page.text().find(' '),
				  static_cast<std::size_t>(positions - fifties))
			    << positions << " positions, " << fifties << " fifties";
		}
	}
}

TEST(Page, LongestPageFillsItsRoomExactly)
{
	// The top value everywhere: nine vowels per word, each the last, "u".
	const Page page =
	    make_page([](int span, int offset) { return scale_value(top, span, offset); });
	const std::string_view text = page.text();
	std::string expected;
	for (int word = 0; word < word_count; ++word)
		expected += "uuuuuuuuu ";
	EXPECT_EQ(text, expected);
	EXPECT_EQ(text.size(), max_page_length);
}

TEST(Page, PagesFromTheSourceHaveTheirShape)
{
	const std::string letters = "bcdghklmnprstwaeiou";
	for (std::uint32_t seed = 0; seed < 2000; ++seed) {
		const std::string text = text_of_seed(seed * 2654435761U);
		ASSERT_EQ(std::count(text.begin(), text.end(), ' '), word_count) << seed;
		ASSERT_EQ(text.back(), ' ') << seed;
		std::size_t word_start = 0;
		for (std::size_t i = 0; i < text.size(); ++i) {
			if (text[i] == ' ') {
				ASSERT_LE(i - word_start, 9U) << seed;
				word_start = i + 1;
			} else {
				ASSERT_NE(letters.find(text[i]), std::string::npos)
				    << seed << ": " << text[i];
			}
		}
	}
}

// The page as its definition states it, in the plainest form: a
// floating-point draw, a growing string, two separate tests on the class,
// and the last entry for an index one past a table.
std::string page_as_defined(std::uint32_t seed)
{
	Generator generator = seeded_generator(seed);
	const auto draw = [&generator](int span, int offset) {
		return static_cast<int>(
		    static_cast<double>(next_value(generator)) / 32767.0 * span + offset);
	};
	const std::vector<std::string> consonants{"b", "c", "d", "g", "h", "k", "l",
						  "m", "n", "p", "r", "s", "t", "w"};
	const std::vector<std::string> vowels{"a", "e", "i", "o", "u"};
	std::string text;
	for (int word = 0; word <= 499; ++word) {
		const int positions = draw(6, 3);
		for (int position = 0; position < positions; ++position) {
			const int class_draw = draw(100, 0);
			if (class_draw <= 49)
				text +=
				    consonants[static_cast<std::size_t>(std::min(draw(14, 0), 13))];
			if (class_draw > 50)
				text += vowels[static_cast<std::size_t>(std::min(draw(5, 0), 4))];
		}
		text += " ";
	}
	return text;
}

TEST(Page, MatchesItsDefinitionForEverySeedTried)
{
	// Thousands of pages draw the top generator value hundreds of times, so
	// the rare paths are taken as well as the common ones.
	for (std::uint32_t seed = 0; seed < 1000; ++seed) {
		for (const std::uint32_t chosen : {seed, 1766400000U + seed, 0xffffffffU - seed})
			// One assertion per page, so that a failure names its seed.
			// cppcheck-suppress useStlAlgorithm
			ASSERT_EQ(text_of_seed(chosen), page_as_defined(chosen))
			    << "seed " << chosen;
	}
}

TEST(Page, LettersFollowTheTableShares)
{
	// Over many pages consonants are half of the positions and vowels a
	// little less, since a class of 50 gives no letter; all 19 appear.
	long consonants = 0;
	long vowels = 0;
	std::string seen;
	for (std::uint32_t seed = 0; seed < 200; ++seed) {
		for (const char letter : text_of_seed(seed)) {
			if (letter == ' ')
				continue;
			(std::string_view("aeiou").find(letter) == std::string_view::npos
			     ? consonants
			     : vowels) += 1;
			if (seen.find(letter) == std::string::npos)
				seen += letter;
		}
	}
	const double vowel_share =
	    static_cast<double>(vowels) / static_cast<double>(consonants + vowels);
	EXPECT_NEAR(vowel_share, (16384.0 - 328.0) / (32768.0 - 328.0), 0.01);
	EXPECT_EQ(seen.size(), 19U);
}

TEST(Page, IsTheKnownPageForEachKnownSeed)
{
	// Literal pages: a compiler, a platform or an optimisation that drifts
	// by one byte from them fails here.
	for (const KnownPage &known : known_pages)
		EXPECT_EQ(text_of_seed(known.seed), known.text) << "seed " << known.seed;
}

} // namespace
