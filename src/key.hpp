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

// 32 bytes as four words, in the compiler's portable vector type, which
// it keeps in vector registers where the machine has them and in words
// where it has not: the same code on every target.
using FourWords = std::uint64_t __attribute__((vector_size(32)));

// The first byte from begin to end that is not white space, or end.  Blanks,
// by far the commonest padding, are passed over 64 at a time, by one
// compare of two vectors, so that a long run of them costs little more
// than its read; the bytes left over are looked at one by one.
inline const char *find_key(const char *begin, const char *end)
{
	constexpr std::uint64_t eight_blanks = 0x2020'2020'2020'2020U;
	constexpr std::ptrdiff_t step = 2 * sizeof(FourWords);
	while (end - begin >= step) {
		FourWords first{};
		FourWords second{};
		std::memcpy(&first, begin, sizeof first);
		std::memcpy(&second, begin + sizeof first, sizeof second);
		const FourWords differs = (first ^ eight_blanks) | (second ^ eight_blanks);
		if ((differs[0] | differs[1] | differs[2] | differs[3]) != 0)
			break;
		begin += step;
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
