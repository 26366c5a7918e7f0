// The page: a text of pseudo-words drawn letter by letter from two tables.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int word_count = 500;

// A word has at most nine positions, and every word ends in one blank.
inline constexpr std::size_t max_page_length = word_count * (9 + 1);

// Draws an index into table and returns that letter.  Only the top source
// value reaches the table's size; it takes the last letter and costs no
// further draw, so the draw order stays the same for every value.
template <typename Draw>
char draw_letter(Draw &draw, std::string_view table)
{
	const auto index = static_cast<std::size_t>(draw(static_cast<int>(table.size()), 0));
	return table[std::min(index, table.size() - 1)];
}

// Builds the page with draw(span, offset), which the program backs with the
// random source and tests back with scripted values.  The order of the
// draws is part of the page: for each word its position count, then for
// each position its letter class followed at once by at most one index.
template <typename Draw>
std::string make_page(Draw &&draw)
{
	constexpr std::string_view consonants = "bcdghklmnprstw";
	constexpr std::string_view vowels = "aeiou";

	// The page is written through a pointer into room for the longest one,
	// then cut to its length: appending needs no check on the way.
	std::string text(max_page_length, ' ');
	char *end = text.data();
	for (int word = 0; word < word_count; ++word) {
		const int positions = draw(6, 3);
		for (int position = 0; position < positions; ++position) {
			const int letter_class = draw(100, 0);
			// The two tests are separate and leave a gap: a class of
			// exactly 50 appends nothing and draws no index.
			if (letter_class <= 49)
				*end++ = draw_letter(draw, consonants);
			if (letter_class > 50)
				*end++ = draw_letter(draw, vowels);
		}
		*end++ = ' ';
	}
	text.resize(static_cast<std::size_t>(end - text.data()));
	return text;
}
