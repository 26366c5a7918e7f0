// Tests of the random generator: its published sequence and its seeding.
#include "generator.hpp"
#include "named_cases.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

std::vector<int> first_values(Generator generator, int count)
{
	std::vector<int> values;
	values.reserve(static_cast<std::size_t>(count));
	for (int i = 0; i < count; ++i)
		values.push_back(next_value(generator));
	return values;
}

struct KnownSequence {
	std::uint32_t seed;
	std::vector<int> values;
};

std::string name_of(const KnownSequence &known)
{
	return "Seed" + std::to_string(known.seed);
}

class KnownSeed : public ::testing::TestWithParam<KnownSequence>
{
};

// Seed 1 gives the sequence published with the C standard's portable
// example; the largest seed must wrap, not be cut short on the way in.
TEST_P(KnownSeed, GivesTheKnownSequenceForItsSeed)
{
	EXPECT_EQ(first_values(seeded_generator(GetParam().seed), 10), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, KnownSeed,
    ::testing::Values(
	KnownSequence{1, {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086}},
	KnownSequence{0, {0, 21468, 9988, 22117, 3498, 16927, 16045, 19741, 12122, 8410}},
	KnownSequence{0xffffffffU,
		      {15929, 4409, 9862, 26718, 8713, 28226, 9080, 32063, 8032, 12734}},
	KnownSequence{1766400000U,
		      {23522, 16410, 27447, 23328, 21783, 1055, 8827, 12906, 4337, 21180}}),
    by_name);

// The generator moves two chains of states, each two steps at a time; its
// values must be those of the one chain that steps once a value, as the C
// standard's example has it, however long a run goes on and whatever the
// seed, the top bit and the wrap of the state included.
TEST(Generator, GivesTheValuesOfOneStepAtATime)
{
	for (const std::uint32_t seed : {0U, 1U, 12345U, 0x80000000U, 0xffffffffU}) {
		Generator generator = seeded_generator(seed);
		std::uint32_t state = seed;
		for (int value = 0; value < 100'000; ++value) {
			state = state * 1103515245U + 12345U;
			ASSERT_EQ(next_value(generator), static_cast<int>((state >> 16U) & 0x7fffU))
			    << "seed " << seed << ", value " << value;
		}
	}
}

} // namespace
