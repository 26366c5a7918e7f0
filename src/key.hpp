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

// 16 bytes in the compiler's portable vector type, which it keeps in a
// vector register where the machine has one of that width; where it has
// not, it takes the same steps on narrower pieces, down to single bytes
// for a compare: the same code on every target.  Not wider: in vectors of
// 32 bytes, GCC compares byte by byte on a machine whose vectors hold 16.
using Bytes = unsigned char __attribute__((vector_size(16)));

// How many bytes the scan for white space classifies in one step.
inline constexpr std::size_t white_space_block = 16 * sizeof(Bytes);

// Whether no byte of bytes is set.
inline bool none_set(Bytes bytes)
{
	std::uint64_t words[2];
	static_assert(sizeof words == sizeof bytes);
	std::memcpy(words, &bytes, sizeof words);
	return (words[0] | words[1]) == 0;
}

// Whether the white_space_block bytes from begin are all white space.  A
// byte's unsigned difference from the tab is at most four from tab to
// carriage return; the blank's is cleared by its equality with the blank,
// so that the largest difference of the block, gathered in one vector and
// looked at once, tells whether all are white space.  Each vector of bytes
// takes four steps: one compare fewer than testing each byte for both.
inline bool all_white_space(const char *begin)
{
	constexpr unsigned char tab = '\t';
	constexpr unsigned char tab_to_carriage_return = '\r' - '\t';
	Bytes largest{};
	for (std::size_t at = 0; at < white_space_block; at += sizeof(Bytes)) {
		Bytes bytes{};
		std::memcpy(&bytes, begin + at, sizeof bytes);
		const Bytes from_tab = (bytes - tab) & ~reinterpret_cast<Bytes>(bytes == ' ');
		largest = largest > from_tab ? largest : from_tab;
	}
	return none_set(reinterpret_cast<Bytes>(largest > tab_to_carriage_return));
}

// Whether the white_space_block bytes from begin repeat run, 16 bytes of
// white space, throughout.  A run of one byte, blanks or line feeds, or of
// pairs, carriage return and line feed, repeats its first 16 bytes through
// every block, and an equality takes half the steps of the test of each
// byte.
inline bool repeats(const char *begin, Bytes run)
{
	Bytes differs{};
	for (std::size_t at = 0; at < white_space_block; at += sizeof(Bytes)) {
		Bytes bytes{};
		std::memcpy(&bytes, begin + at, sizeof bytes);
		differs |= bytes ^ run;
	}
	return none_set(differs);
}

// How many blocks are tested byte by byte before the blocks after them may
// repeat the last one's first 16 bytes: white space that does not repeat so
// pays for one test of a repeat in this many blocks and one.
inline constexpr int blocks_before_a_repeat = 8;

// The first byte from begin to end that is not white space, or end.  White
// space is passed over a block at a time, so that a long run of it, of any
// of the six bytes in any order, costs little more than its read: a few
// blocks are tested byte by byte, in vectors, then as many as repeat the
// first 16 bytes of the last of them are passed by that alone, and so on.
// The block that holds the key, and the bytes after the last whole block,
// are looked at byte by byte.
inline const char *find_key(const char *begin, const char *end)
{
	const auto block_left = [&begin, end] {
		return static_cast<std::size_t>(end - begin) >= white_space_block;
	};
	while (block_left()) {
		for (int tested = 0; tested < blocks_before_a_repeat && block_left(); ++tested) {
			if (!all_white_space(begin))
				return std::find_if_not(begin, begin + white_space_block,
							is_white_space);
			begin += white_space_block;
		}
		Bytes run{};
		std::memcpy(&run, begin - white_space_block, sizeof run);
		while (block_left() && repeats(begin, run))
			begin += white_space_block;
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
