// The page: a text of pseudo-words drawn letter by letter from two tables.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr int word_count = 500;

// A word has at most nine positions, and every word ends in one blank.
inline constexpr std::size_t max_page_length = std::size_t{word_count} * (9 + 1);

// The characters of a page, in an array that holds the longest one, so that
// building it needs neither an allocation nor a check on the way.
struct Page {
	std::array<char, max_page_length> characters;
	std::size_t length = 0;

	[[nodiscard]] std::string_view text() const & { return {characters.data(), length}; }
	// A view of a page about to vanish would dangle.
	[[nodiscard]] std::string_view text() const && = delete;
};

// Draws an index into table and returns that letter.  The last letter of a
// table stands there twice: only the top generator value draws the index one
// past the letters, and it takes the last one again without a further draw.
// A draw never leaves 0 to its span, so the index is always within the
// table, and the letter is read through the table's pointer: the view's own
// operator[] would check it again at every letter where the standard
// library's assertions are on, and bring their handler into the program.
template <typename Draw>
char draw_letter(Draw &draw, std::string_view table)
{
	const int letters = static_cast<int>(table.size()) - 1;
	return table.data()[draw(letters, 0)];
}

// Builds the page with draw(span, offset), which the program backs with the
// generator and tests back with scripted values.  The order of the
// draws is part of the page: for each word its position count, then for
// each position its letter class followed at once by at most one index.
template <typename Draw>
Page make_page(Draw &&draw)
{
	// Each table ends in its last letter twice, as draw_letter needs.
	constexpr std::string_view consonants = "bcdghklmnprstww";
	constexpr std::string_view vowels = "aeiouu";

	Page page;
	char *end = page.characters.data();
	for (int word = 0; word < word_count; ++word) {
		const int positions = draw(6, 3);
		for (int position = 0; position < positions; ++position) {
			const int letter_class = draw(100, 0);
			// Two separate tests that leave a gap: a class of exactly 50
			// passes neither, so it gets no letter and draws no index.
			const bool consonant = letter_class <= 49;
			const bool vowel = letter_class > 50;
			// Choosing the table, rather than branching to it, keeps a
			// coin toss per letter away from the branch predictor.
			if (consonant || vowel) {
				*end = draw_letter(draw, consonant ? consonants : vowels);
				++end;
			}
		}
		*end = ' ';
		++end;
	}
	page.length = static_cast<std::size_t>(end - page.characters.data());
	return page;
}
