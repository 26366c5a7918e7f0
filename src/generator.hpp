// The random generator behind every choice the program makes.
#pragma once

#include <cstdint>

// The largest value the generator yields; the smallest is 0.
inline constexpr int generator_max = 32767;

// The multiplier and increment are those of the portable example generator of
// the C standard; unsigned arithmetic wraps modulo 2^32 on every platform.
inline constexpr std::uint32_t generator_multiplier = 1103515245U;
inline constexpr std::uint32_t generator_increment = 12345U;

// One step of the generator's state.
constexpr std::uint32_t next_state(std::uint32_t state)
{
	return state * generator_multiplier + generator_increment;
}

// The C library's generator may have any range and algorithm, so the program
// carries its own: a page is then the same for a seed on every platform.
// It is a plain value that whoever draws from it owns.
//
// It holds the states of its next two values.  Each new state is made from
// the one two values back, in two steps at once, rather than from the state
// just before it: a step must wait for the multiplication of the step before,
// and two chains that each move every other value wait half as long.
struct Generator {
	std::uint32_t next;
	std::uint32_t after_next;

	friend constexpr bool operator==(const Generator &, const Generator &) = default;
};

// Equal seeds give equal sequences.
constexpr Generator seeded_generator(std::uint32_t seed)
{
	const std::uint32_t next = next_state(seed);
	return Generator{next, next_state(next)};
}

// Advances the generator and returns its next value, from 0 to generator_max.
constexpr int next_value(Generator &generator)
{
	// Two steps, a(ax + c) + c, are one of a * a and ac + c.
	constexpr std::uint32_t two_steps_multiplier = generator_multiplier * generator_multiplier;
	constexpr std::uint32_t two_steps_increment =
	    generator_increment * generator_multiplier + generator_increment;
	const std::uint32_t state = generator.next;
	generator.next = generator.after_next;
	generator.after_next = state * two_steps_multiplier + two_steps_increment;
	return static_cast<int>((state >> 16U) & 0x7fffU);
}
