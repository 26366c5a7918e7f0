// Tests of the random source: its published sequence and its seeding.
#include "source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

std::vector<int> first_values(unsigned seed, int count)
{
	seed_source(seed);
	std::vector<int> values;
	values.reserve(static_cast<std::size_t>(count));
	for (int i = 0; i < count; ++i)
		values.push_back(next_source_value());
	return values;
}

TEST(Source, SeededWithOneGivesThePortableSequence)
{
	const std::vector<int> expected{16838, 5758,  10113, 17515, 31051,
					5627,  23010, 7419,  16212, 4086};
	EXPECT_EQ(first_values(1, 10), expected);
}

TEST(Source, SameSeedRepeatsTheSequenceAndOthersDiffer)
{
	const auto first = first_values(1766400000, 1000);
	first_values(42, 3);
	EXPECT_EQ(first_values(1766400000, 1000), first);
	EXPECT_NE(first_values(1766400001, 1000), first);
}

TEST(Source, ValuesCoverTheWholeRangeAndNoMore)
{
	// One full period of the low state bits visits every value many times;
	// a million draws must reach both ends and never leave the range.
	seed_source(7);
	std::vector<bool> seen(static_cast<std::size_t>(source_max) + 1);
	for (int i = 0; i < 1'000'000; ++i) {
		const int value = next_source_value();
		ASSERT_GE(value, 0);
		ASSERT_LE(value, source_max);
		seen[static_cast<std::size_t>(value)] = true;
	}
	EXPECT_TRUE(seen.front());
	EXPECT_TRUE(seen.back());
}

TEST(Source, TheSeedIsTakenModuloTwoToThe32)
{
	// The largest seed must not be cut short on the way into the state.
	const auto values = first_values(0xffffffffU, 2);
	const std::uint32_t state = 0xffffffffU * 1103515245U + 12345U;
	EXPECT_EQ(values.front(), static_cast<int>((state >> 16) & 0x7fffU));
}

} // namespace
