// The page of a seed: the one way from a seed to the text the program prints.
#pragma once

#include "generator.hpp"
#include "los.hpp"
#include "page.hpp"

#include <cstdint>

// The program, its tests and its benchmarks all take a seed to its page
// here, so that none of them can draw it another way.
inline Page page_of_seed(std::uint32_t seed)
{
	Generator generator = seeded_generator(seed);
	return make_page(drawing_from(generator));
}
