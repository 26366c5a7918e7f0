// The source of random values behind every choice the program makes.
#pragma once

// The largest value the source yields; the smallest is 0.
inline constexpr int source_max = 32767;

// Restarts the source, so that equal seeds give equal sequences.
void seed_source(unsigned seed);

// Advances the source and returns its next value, from 0 to source_max.
int next_source_value();
