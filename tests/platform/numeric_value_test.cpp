/*
 * Checks how text becomes a number, how that number narrows to single precision and how it rounds
 * to a whole one, with emphasis on malformed and out-of-range input.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "platform/numeric_value.h"

namespace {

// Reading stops at the first character that cannot continue the number: "0x10" gives 0, and an
// exponent without digits is dropped, so "5e+" gives 5.
TEST(NumericValueTest, ReadsTheNumberATextBeginsWith) {
    const struct {
        const char* Text;
        double Value;
    } cases[] = {
        {"600", 600},        {"  42abc", 42},     {"-2.5", -2.5},      {"+.5", 0.5},     {".5e", 0.5},
        {"1e3", 1000},       {"1E+2x", 100},      {"2.5e-1", 0.25},    {"abc", 0},       {"", 0},
        {"-", 0},            {".", 0},            {"0x10", 0},         {"inf", 0},       {"nan", 0},
        {"-0", 0},           {"12 34", 12},       {"5e", 5},           {"5e+", 5},       {"\t7", 7},
        {"2000000001", 2000000001.0},
    };
    for (const auto& c : cases) EXPECT_EQ(NumericValue(c.Text), c.Value) << c.Text;
}

TEST(NumericValueTest, AnOverflowIsTheLargestValueOfItsSign) {
    EXPECT_EQ(NumericValue("1e999"), DBL_MAX);
    EXPECT_EQ(NumericValue("-1e999"), -DBL_MAX);
    EXPECT_EQ(SingleValue(NumericValue("1e999")), FLT_MAX);
    EXPECT_EQ(SingleValue(-1e300), -FLT_MAX);
}

// Near two thousand million, floats lie 128 apart, so 2000000001 narrows to 2000000000. A limit
// check made after narrowing would let it through.
TEST(NumericValueTest, RangeChecksSeeDoublePrecision) {
    EXPECT_GT(NumericValue("2000000001"), 2000000000.0);
    EXPECT_EQ(SingleValue(NumericValue("2000000001")), 2000000000.0f);
}

// Huge values stop at 9.2e18, just inside the 64-bit range.
TEST(NumericValueTest, RoundingTakesHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundToWhole(2.5), 2);
    EXPECT_EQ(RoundToWhole(3.5), 4);
    EXPECT_EQ(RoundToWhole(-2.5), -2);
    EXPECT_EQ(RoundToWhole(1e300), 9200000000000000000LL);
    EXPECT_EQ(RoundToWhole(-1e300), -9200000000000000000LL);
}

}  // namespace
