// Tests of the scaled draw over every source value in each of its uses.
#include "los.hpp"
#include "source.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

struct Use {
	int span;
	int offset;
};

void PrintTo(const Use &use, std::ostream *out)
{
	*out << "los(" << use.span << ", " << use.offset << ")";
}

class ScaledDraw : public ::testing::TestWithParam<Use>
{
};

// The definition of the draw: the value as a double divided by the top
// value, times the span, plus the offset, truncated toward zero.
int by_floating_point(int value, Use use)
{
	return static_cast<int>(static_cast<double>(value) / 32767.0 * use.span + use.offset);
}

// The exact quotient, in wider integers so that nothing can overflow.
int by_exact_integers(int value, Use use)
{
	return static_cast<int>(std::int64_t{value} * use.span / 32767 + use.offset);
}

TEST_P(ScaledDraw, AgreesWithItsDefinitionForEverySourceValue)
{
	const Use use = GetParam();
	for (int value = 0; value <= source_max; ++value) {
		ASSERT_EQ(scale_source_value(value, use.span, use.offset),
			  by_floating_point(value, use))
		    << value;
		ASSERT_EQ(scale_source_value(value, use.span, use.offset),
			  by_exact_integers(value, use))
		    << value;
	}
}

TEST_P(ScaledDraw, OnlyTheTopValueReachesOffsetPlusSpan)
{
	const Use use = GetParam();
	EXPECT_EQ(scale_source_value(0, use.span, use.offset), use.offset);
	EXPECT_EQ(scale_source_value(source_max, use.span, use.offset), use.offset + use.span);
	// Truncation, not rounding: the value just below the top stays below.
	EXPECT_EQ(scale_source_value(source_max - 1, use.span, use.offset),
		  use.offset + use.span - 1);
	for (int value = 0; value < source_max; ++value)
		ASSERT_LT(scale_source_value(value, use.span, use.offset), use.offset + use.span)
		    << value;
}

TEST_P(ScaledDraw, EveryResultBelowTheTopIsReachedAboutEquallyOften)
{
	const Use use = GetParam();
	std::vector<int> hits(static_cast<std::size_t>(use.span) + 1);
	for (int value = 0; value <= source_max; ++value)
		++hits[static_cast<std::size_t>(scale_source_value(value, use.span, use.offset) -
						use.offset)];
	const int share = 32767 / use.span;
	for (int result = 0; result < use.span; ++result) {
		EXPECT_GE(hits[static_cast<std::size_t>(result)], share) << result;
		EXPECT_LE(hits[static_cast<std::size_t>(result)], share + 1) << result;
	}
	EXPECT_EQ(hits.back(), 1);
}

INSTANTIATE_TEST_SUITE_P(ProgramUses, ScaledDraw,
			 ::testing::Values(Use{6, 3}, Use{100, 0}, Use{14, 0}, Use{5, 0}),
			 [](const auto &test) {
				 return "span" + std::to_string(test.param.span) + "offset" +
					std::to_string(test.param.offset);
			 });

TEST(ScaledDraw, ExactQuotientsStayExact)
{
	// Seven multiples of one seventh of the top value give the even results
	// exactly; the value just below each gives one less.
	for (int seventh = 1; seventh < 7; ++seventh) {
		const int value = 32767 / 7 * seventh;
		EXPECT_EQ(scale_source_value(value, 14, 0), 2 * seventh);
		EXPECT_EQ(scale_source_value(value - 1, 14, 0), 2 * seventh - 1);
	}
}

TEST(ScaledDraw, ClassSplitsTheSourceValuesAtItsGap)
{
	// At most 49 takes exactly the lower half of the values, 50 takes 328.
	int low = 0;
	int gap = 0;
	for (int value = 0; value <= source_max; ++value) {
		const int letter_class = scale_source_value(value, 100, 0);
		low += letter_class <= 49 ? 1 : 0;
		gap += letter_class == 50 ? 1 : 0;
	}
	EXPECT_EQ(low, 16384);
	EXPECT_EQ(gap, 328);
}

TEST(ScaledDraw, IsExactForEverySpanUpTo128)
{
	for (int span = 1; span <= 128; ++span)
		for (int value = 0; value <= source_max; ++value)
			ASSERT_EQ(scale_source_value(value, span, 0),
				  by_exact_integers(value, {span, 0}))
			    << value << " * " << span;
}

TEST(Los, TakesExactlyOneSourceValuePerCall)
{
	for (const Use use : {Use{6, 3}, Use{100, 0}, Use{14, 0}, Use{5, 0}}) {
		seed_source(99);
		const int first = next_source_value();
		const int second = next_source_value();
		seed_source(99);
		EXPECT_EQ(los(use.span, use.offset),
			  scale_source_value(first, use.span, use.offset));
		EXPECT_EQ(next_source_value(), second);
	}
}

} // namespace
