// The scaled draw: one source value turned into a small whole number.
#pragma once

#include "source.hpp"

#include <cstdint>

// Scales a source value to a number from offset to offset + span: the
// integer part of value * span / source_max, plus offset.  Every value
// below source_max gives one of span results from offset upward; only
// source_max itself reaches offset + span.
//
// The quotient is taken as a multiplication by 2^37 / 32767, rounded up,
// and a shift: that is exact for every product below 2^22, so for spans up
// to 128, and with a constant span it costs one multiplication.
constexpr int scale_source_value(int value, int span, int offset)
{
	constexpr std::uint64_t reciprocal = (std::uint64_t{1} << 37) / source_max + 1;
	const auto product = static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(span);
	return static_cast<int>(product * reciprocal >> 37) + offset;
}

// Takes exactly one value from the source and scales it.
int los(int span, int offset);
