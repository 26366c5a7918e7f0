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

// How many bytes the scan for blanks compares in one step.
inline constexpr std::size_t blank_block = 8 * sizeof(FourWords);

// Whether the blank_block bytes from begin are all blanks: their
// differences from blanks are gathered in one vector, and only it is
// looked at, once.
inline bool all_blanks(const char *begin)
{
	constexpr std::uint64_t eight_blanks = 0x2020'2020'2020'2020U;
	FourWords differs{};
	for (std::size_t at = 0; at < blank_block; at += sizeof(FourWords)) {
		FourWords words{};
		std::memcpy(&words, begin + at, sizeof words);
		differs |= words ^ eight_blanks;
	}
	return (differs[0] | differs[1] | differs[2] | differs[3]) == 0;
}

// The first byte from begin to end that is not white space, or end.  Blanks,
// by far the commonest padding, are passed over a block at a time, so that
// a long run of them costs little more than its read; a block with other
// white space, and the bytes after the last whole block, are looked at
// byte by byte.
inline const char *find_key(const char *begin, const char *end)
{
	while (static_cast<std::size_t>(end - begin) >= blank_block) {
		if (!all_blanks(begin)) {
			const char *const key =
			    std::find_if_not(begin, begin + blank_block, is_white_space);
			if (key != begin + blank_block)
				return key;
		}
		begin += blank_block;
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
