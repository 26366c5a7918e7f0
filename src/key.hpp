// Finding the key in what the wait reads, the same on every system.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The white space of the classic locale, which the wait skips: blank, tab,
// line feed, vertical tab, form feed and carriage return.
constexpr bool is_white_space(char byte)
{
	return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// The first byte from begin to end that is not white space, or end.  Blanks,
// by far the commonest padding, are passed over eight at a time, by one
// compare of a word, so that a long run of them costs little more than its
// read.
inline const char *find_key(const char *begin, const char *end)
{
	constexpr std::uint64_t eight_blanks = 0x2020'2020'2020'2020U;
	std::uint64_t word = 0;
	while (end - begin >= static_cast<std::ptrdiff_t>(sizeof word)) {
		std::memcpy(&word, begin, sizeof word);
		if (word != eight_blanks)
			break;
		begin += sizeof word;
	}
	return std::find_if_not(begin, end, is_white_space);
}

// Reads with read(buffer, size), as the system's read does, until a byte
// that is not white space, or until a read gives nothing, at the end of
// input, or fails.  Returns how many bytes the last read took past the key,
// which an input with an offset can give back.
template <typename Read>
std::ptrdiff_t count_read_past_key(Read read, char *buffer, std::size_t size)
{
	for (;;) {
		const auto count = read(buffer, size);
		if (count <= 0)
			return 0;
		const char *const end = buffer + count;
		const char *const key = find_key(buffer, end);
		if (key != end)
			return end - (key + 1);
	}
}
