// The random generator behind every choice the program makes.
#pragma once

#include <cstdint>

// The largest value the generator yields; the smallest is 0.
inline constexpr int generator_max = 32767;

// The C library's generator may have any range and algorithm, so the program
// carries its own: a page is then the same for a seed on every platform.
// It is a plain value that whoever draws from it owns.
struct Generator {
	std::uint32_t state;
};

// Equal seeds give equal sequences.
constexpr Generator seeded_generator(std::uint32_t seed)
{
	return Generator{seed};
}

// Advances the generator and returns its next value, from 0 to generator_max.
// The multiplier and increment are those of the portable example generator of
// the C standard; unsigned arithmetic wraps modulo 2^32 on every platform.
constexpr int next_value(Generator &generator)
{
	generator.state = generator.state * 1103515245U + 12345U;
	return static_cast<int>((generator.state >> 16U) & 0x7fffU);
}
