// The scaled draw: one value of the generator turned into a small whole number.
#pragma once

#include "generator.hpp"

#include <cstdint>

// Scales a generator value to a number from offset to offset + span: the
// integer part of value * span / generator_max, plus offset.  Every value
// below generator_max gives one of span results from offset upward; only
// generator_max itself reaches offset + span.
//
// The quotient is taken as a multiplication by 2^37 / 32767, rounded up,
// and a shift: that is exact for every product below 2^22, so for spans up
// to 128, and with a constant span it costs one multiplication.
constexpr int scale_value(int value, int span, int offset)
{
	constexpr std::uint64_t reciprocal = (std::uint64_t{1} << 37U) / generator_max + 1;
	const auto product = static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(span);
	return static_cast<int>(product * reciprocal >> 37U) + offset;
}

// Takes exactly one value from the generator and scales it.  It is defined
// in this header, which the page's callers include, so that the page loop
// takes it inline without optimisation across files.
constexpr int los(Generator &generator, int span, int offset)
{
	return scale_value(next_value(generator), span, offset);
}

// The draw(span, offset) that the page takes, backed by generator, which the
// caller keeps.
constexpr auto drawing_from(Generator &generator)
{
	return [&generator](int span, int offset) { return los(generator, span, offset); };
}
