// Tests of the scaled draw over every generator value in each of its uses.
#include "generator.hpp"
#include "los.hpp"
#include "named_cases.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

struct Use {
	int span;
	int offset;
};

std::string name_of(const Use &use)
{
	return "Span" + std::to_string(use.span) + "Offset" + std::to_string(use.offset);
}

constexpr Use program_uses[] = {{6, 3}, {100, 0}, {14, 0}, {5, 0}};

// The definition of the draw: the value as a double divided by the top
// value, times the span, plus the offset, truncated toward zero.
int by_floating_point(int value, Use use)
{
	return static_cast<int>(static_cast<double>(value) / 32767.0 * use.span + use.offset);
}

// The exact quotient, in wider integers so that nothing can overflow.
int by_exact_integers(int value, int span)
{
	return static_cast<int>(std::int64_t{value} * span / 32767);
}

class ScaledDraw : public ::testing::TestWithParam<Use>
{
};

TEST_P(ScaledDraw, AgreesWithItsDefinitionForEveryGeneratorValue)
{
	const Use use = GetParam();
	for (int value = 0; value <= generator_max; ++value)
		ASSERT_EQ(scale_value(value, use.span, use.offset), by_floating_point(value, use))
		    << value;
}

INSTANTIATE_TEST_SUITE_P(ProgramUses, ScaledDraw, ::testing::ValuesIn(program_uses), by_name);

struct KnownDraw {
	int value;
	Use use;
	int result;
};

std::string name_of(const KnownDraw &known)
{
	return "Value" + std::to_string(known.value) + "In" + name_of(known.use);
}

class KnownAnswer : public ::testing::TestWithParam<KnownDraw>
{
};

TEST_P(KnownAnswer, GivesTheResultWorkedOutByHand)
{
	const KnownDraw &known = GetParam();
	EXPECT_EQ(scale_value(known.value, known.use.span, known.use.offset), known.result);
}

// The ends of each use: 0 gives the offset, only the top value gives the
// offset plus the span, and the value just below the top stays below it,
// although for los(6, 3) its exact quotient lies just under 9.  Then the
// six exact multiples of one seventh of the top value in los(14, 0), each
// beside the value just below it, which must give one less.
INSTANTIATE_TEST_SUITE_P(Ends, KnownAnswer,
			 ::testing::Values(KnownDraw{0, {6, 3}, 3}, KnownDraw{32766, {6, 3}, 8},
					   KnownDraw{32767, {6, 3}, 9}, KnownDraw{0, {100, 0}, 0},
					   KnownDraw{32766, {100, 0}, 99},
					   KnownDraw{32767, {100, 0}, 100},
					   KnownDraw{0, {14, 0}, 0}, KnownDraw{32766, {14, 0}, 13},
					   KnownDraw{32767, {14, 0}, 14}, KnownDraw{0, {5, 0}, 0},
					   KnownDraw{32766, {5, 0}, 4},
					   KnownDraw{32767, {5, 0}, 5}),
			 by_name);

INSTANTIATE_TEST_SUITE_P(
    ExactQuotients, KnownAnswer,
    ::testing::Values(KnownDraw{4681, {14, 0}, 2}, KnownDraw{4680, {14, 0}, 1},
		      KnownDraw{9362, {14, 0}, 4}, KnownDraw{9361, {14, 0}, 3},
		      KnownDraw{14043, {14, 0}, 6}, KnownDraw{14042, {14, 0}, 5},
		      KnownDraw{18724, {14, 0}, 8}, KnownDraw{18723, {14, 0}, 7},
		      KnownDraw{23405, {14, 0}, 10}, KnownDraw{23404, {14, 0}, 9},
		      KnownDraw{28086, {14, 0}, 12}, KnownDraw{28085, {14, 0}, 11}),
    by_name);

TEST(ScaledDraw, ClassSplitsTheGeneratorValuesAtItsGap)
{
	// At most 49 takes exactly the lower half of the values, 50 takes 328;
	// a divisor of 32768 would leave the class 100 out altogether.
	int low = 0;
	int gap = 0;
	int top = 0;
	for (int value = 0; value <= generator_max; ++value) {
		const int letter_class = scale_value(value, 100, 0);
		low += letter_class <= 49 ? 1 : 0;
		gap += letter_class == 50 ? 1 : 0;
		top += letter_class == 100 ? 1 : 0;
	}
	EXPECT_EQ(low, 16384);
	EXPECT_EQ(gap, 328);
	EXPECT_EQ(top, 1);
}

TEST(ScaledDraw, IsExactForEverySpanUpTo128)
{
	// The reciprocal's promise, beyond the four spans the page uses.
	for (int span = 1; span <= 128; ++span)
		for (int value = 0; value <= generator_max; ++value)
			ASSERT_EQ(scale_value(value, span, 0), by_exact_integers(value, span))
			    << value << " * " << span;
}

class Los : public ::testing::TestWithParam<Use>
{
};

TEST_P(Los, TakesExactlyOneGeneratorValuePerCall)
{
	// Seed 99 gives 28592 and then 6333.
	const Use use = GetParam();
	Generator generator = seeded_generator(99);
	EXPECT_EQ(los(generator, use.span, use.offset), scale_value(28592, use.span, use.offset));
	EXPECT_EQ(next_value(generator), 6333);
}

INSTANTIATE_TEST_SUITE_P(ProgramUses, Los, ::testing::ValuesIn(program_uses), by_name);

// The page draws through drawing_from, which must advance the generator the
// caller keeps: a draw that worked on a copy would give the same value each
// time, and the page would be one word over and over.
TEST(DrawingFrom, AdvancesTheCallersGeneratorOnceForEachDraw)
{
	Generator generator = seeded_generator(99);
	auto draw = drawing_from(generator);
	EXPECT_EQ(draw(100, 0), scale_value(28592, 100, 0));
	EXPECT_EQ(draw(100, 0), scale_value(6333, 100, 0));
	Generator two_values_on = seeded_generator(99);
	next_value(two_values_on);
	next_value(two_values_on);
	EXPECT_EQ(generator, two_values_on);
}

} // namespace
