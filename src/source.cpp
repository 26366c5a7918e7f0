// A linear congruential source that gives the same values on every platform.
#include "source.hpp"

#include <cstdint>

namespace
{

// The only state in the program: the C library's generator may have any
// range and algorithm, so the program carries its own to keep a page
// reproducible from its seed everywhere.
std::uint32_t source_state = 1;

} // namespace

void seed_source(unsigned seed)
{
	source_state = seed;
}

int next_source_value()
{
	// The multiplier and increment are those of the portable example
	// generator of the C standard; unsigned arithmetic wraps modulo 2^32.
	source_state = source_state * 1103515245U + 12345U;
	return static_cast<int>((source_state / 65536U) % 32768U);
}
