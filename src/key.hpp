// Finding the key in what the wait reads, the same on every system.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

// The white space of the classic locale, which the wait skips: blank, tab,
// line feed, vertical tab, form feed and carriage return.
constexpr bool is_white_space(char byte)
{
	return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// 16 bytes in the compiler's portable vector type, which it keeps in a
// vector register where the machine has one of that width; where it has
// not, it takes the same steps on narrower pieces, down to single bytes
// for a compare: the same code on every target.  Not wider here: in
// vectors of 32 bytes, GCC compares byte by byte on a machine whose
// vectors hold 16.
using Bytes = unsigned char __attribute__((vector_size(16)));

// 32 bytes, for the same scan on an x86-64 processor with AVX2, whose
// vector registers hold as many: only there is it built (key.cpp).
using WideBytes = unsigned char __attribute__((vector_size(32)));

// Where the build holds that scan too.
#if defined(__x86_64__) && defined(__GNUC__)
#define WORDPAGE_WIDE_SCAN 1
inline constexpr bool wide_scan_built = true;
#else
inline constexpr bool wide_scan_built = false;
#endif

// How many bytes the scan for white space classifies in one step, in
// vectors of either width.
inline constexpr std::size_t white_space_block = 256;

// Whether no byte of bytes is set.  The vectors are passed by reference
// here and below: by value, the ABI passes a wide one one way in code built
// for AVX2 and another in code that is not.
template <typename Vector>
[[gnu::always_inline]] inline bool none_set(const Vector &bytes)
{
	std::array<std::uint64_t, sizeof(Vector) / sizeof(std::uint64_t)> words{};
	static_assert(sizeof words == sizeof bytes);
	std::memcpy(words.data(), &bytes, sizeof words);
	return std::accumulate(words.begin(), words.end(), std::uint64_t{0},
			       [](std::uint64_t any, std::uint64_t word) { return any | word; }) ==
	       0;
}

// Whether the white_space_block bytes from begin are all white space.  A
// byte's unsigned difference from the tab is at most four from tab to
// carriage return; the blank's is cleared by its equality with the blank,
// so that the largest difference of the block, gathered in one vector and
// looked at once, tells whether all are white space.  Each vector of bytes
// takes four steps, one compare fewer than testing each byte for both: a
// search of the forms of three steps, of the byte operations that every
// vector unit has, found none that tells the six from every other byte.
template <typename Vector>
[[gnu::always_inline]] inline bool all_white_space(const char *begin)
{
	constexpr unsigned char tab = '\t';
	constexpr unsigned char tab_to_carriage_return = '\r' - '\t';
	Vector largest{};
	for (std::size_t at = 0; at < white_space_block; at += sizeof(Vector)) {
		Vector bytes;
		std::memcpy(&bytes, begin + at, sizeof bytes);
		const Vector from_tab = (bytes - tab) & ~reinterpret_cast<Vector>(bytes == ' ');
		largest = largest > from_tab ? largest : from_tab;
	}
	return none_set(reinterpret_cast<Vector>(largest > tab_to_carriage_return));
}

// Whether the white_space_block bytes from begin repeat the vector of white
// space at run throughout.  A run of one byte, blanks or line feeds, or of
// pairs, carriage return and line feed, repeats its first vector through
// every block, and an equality takes half the steps of the test of each
// byte.
template <typename Vector>
[[gnu::always_inline]] inline bool repeats(const char *begin, const char *run)
{
	Vector first;
	std::memcpy(&first, run, sizeof first);
	Vector differs{};
	for (std::size_t at = 0; at < white_space_block; at += sizeof(Vector)) {
		Vector bytes;
		std::memcpy(&bytes, begin + at, sizeof bytes);
		differs |= bytes ^ first;
	}
	return none_set(differs);
}

// How many blocks are tested byte by byte before the blocks after them may
// repeat the last one's first vector: white space that does not repeat so
// pays for one test of a repeat in this many blocks and one.
inline constexpr int blocks_before_a_repeat = 8;

// The first byte from begin to end that is not white space, or end, found
// in vectors of Vector.  White space is passed over a block at a time, so
// that a long run of it, of any of the six bytes in any order, costs little
// more than its read: a few blocks are tested byte by byte, in vectors,
// then as many as repeat the first vector of the last of them are passed by
// that alone, and so on.  The block that holds the key, and the bytes after
// the last whole block, are looked at byte by byte.
template <typename Vector>
[[gnu::always_inline]] inline const char *find_key_in_vectors(const char *begin, const char *end)
{
	const auto block_left = [&begin, end] {
		return static_cast<std::size_t>(end - begin) >= white_space_block;
	};
	while (block_left()) {
		for (int tested = 0; tested < blocks_before_a_repeat && block_left(); ++tested) {
			if (!all_white_space<Vector>(begin))
				return std::find_if_not(begin, begin + white_space_block,
							is_white_space);
			begin += white_space_block;
		}
		const char *const run = begin - white_space_block;
		while (block_left() && repeats<Vector>(begin, run))
			begin += white_space_block;
	}
	return std::find_if_not(begin, end, is_white_space);
}

// The first byte from begin to end that is not white space, or end, on any
// processor.
inline const char *find_key(const char *begin, const char *end)
{
	return find_key_in_vectors<Bytes>(begin, end);
}

using KeyFinder = const char *(*)(const char *begin, const char *end);

// The same as find_key in vectors of WideBytes, where the build holds that
// scan and this processor runs it; else find_key itself.  It asks the
// processor, which takes microseconds in a virtual machine.
KeyFinder widest_find_key();

// The scan for a wait's reads: find_key until a read fills a buffer of a
// block or more with white space, as a long run begins; from then on the
// wide scan where the processor has it, which is asked for only then, once,
// so that no short wait, nor one that reads a byte at a time, pays for the
// asking.
struct KeyScan {
	KeyFinder find = find_key;
	bool widened = false;
};

// The first byte that is not white space of the count that a read of at
// most size bytes put at begin, or begin + count.
inline const char *find_key_in_read(KeyScan &scan, const char *begin, std::size_t count,
				    std::size_t size)
{
	const char *const end = begin + count;
	const char *const key = scan.find(begin, end);
	if (key == end && count == size && size >= white_space_block && !scan.widened) {
		scan.find = widest_find_key();
		scan.widened = true;
	}
	return key;
}

// Reads with read(buffer, size), as the system's read does, until a byte
// that is not white space, or until a read gives nothing, at the end of
// input, or fails.  Returns how many bytes the last read took past the key,
// which an input with an offset can give back.
template <typename Read>
std::ptrdiff_t count_read_past_key(Read read, char *buffer, std::size_t size)
{
	KeyScan scan;
	for (;;) {
		const auto count = read(buffer, size);
		if (count <= 0)
			return 0;
		const char *const end = buffer + count;
		const char *const key =
		    find_key_in_read(scan, buffer, static_cast<std::size_t>(count), size);
		if (key != end)
			return end - (key + 1);
	}
}
