// Finding the key in what the wait reads, the same on every system.
#pragma once

#include <algorithm>
#include <cstddef>

// The white space of the classic locale, which the wait skips: blank, tab,
// line feed, vertical tab, form feed and carriage return.
constexpr bool is_white_space(char byte)
{
	return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Reads with read(buffer, size), as the system's read does, until a byte
// that is not white space, or until a read gives nothing, at the end of
// input, or fails.  Returns how many bytes the last read took past the key,
// which an input with an offset can give back.
template <typename Read>
std::ptrdiff_t read_to_key(Read read, char *buffer, std::size_t size)
{
	for (;;) {
		const auto count = read(buffer, size);
		if (count <= 0)
			return 0;
		const char *const begin = buffer;
		const char *const end = begin + count;
		const char *const key = std::find_if_not(begin, end, is_white_space);
		if (key != end)
			return end - (key + 1);
	}
}
