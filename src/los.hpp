// The scaled draw: one source value turned into a small whole number.
#pragma once

#include "source.hpp"

// Scales a source value to a number from offset to offset + span.  Every
// value below source_max gives one of span results from offset upward; only
// source_max itself reaches offset + span.  The integer quotient equals the
// truncated floating-point value * span / source_max + offset for the spans
// the program uses, and it keeps the draw exact and cheap.
constexpr int scale_source_value(int value, int span, int offset)
{
	return value * span / source_max + offset;
}

// Takes exactly one value from the source and scales it.
int los(int span, int offset);
