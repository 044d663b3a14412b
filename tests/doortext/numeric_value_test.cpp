/*
 * Checks how a number is read from the start of a text, how it is narrowed to a float or a whole
 * number, and how ranges are tested. Several cases use 2000000001, which a double holds exactly
 * but a float rounds to 2000000000, so a check on the float alone would let it pass a limit of
 * 2000000000.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "doortext/numeric_value.h"

namespace {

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
    // An exponent without digits is dropped, so "5e+" is 5, and "0x10" stops at the x. The "-0"
    // case does not check the sign of the zero, since 0 and -0 compare equal.
    for (const auto& c : cases) EXPECT_EQ(NumericValue(c.Text), c.Value) << c.Text;
}

TEST(NumericValueTest, AnOverflowIsTheLargestValueOfItsSign) {
    EXPECT_EQ(NumericValue("1e999"), DBL_MAX);
    EXPECT_EQ(NumericValue("-1e999"), -DBL_MAX);
    // The double is already cut to DBL_MAX here, which is still far beyond a float; the second cut
    // gives FLT_MAX instead of infinity.
    EXPECT_EQ(SingleValue(NumericValue("1e999")), FLT_MAX);
    EXPECT_EQ(SingleValue(-1e300), -FLT_MAX);
}

TEST(NumericValueTest, RangeChecksSeeDoublePrecision) {
    EXPECT_GT(NumericValue("2000000001"), 2000000000.0);
    // Floats of this size are 128 apart, so the 1 is lost.
    EXPECT_EQ(SingleValue(NumericValue("2000000001")), 2000000000.0f);
}

TEST(NumericValueTest, RoundingTakesHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundToWhole(2.5), 2);
    EXPECT_EQ(RoundToWhole(3.5), 4);
    EXPECT_EQ(RoundToWhole(-2.5), -2);
    // Values that no long long can hold stop at 9.2e18, a little inside its limit of about
    // 9.223e18.
    EXPECT_EQ(RoundToWhole(1e300), 9200000000000000000LL);
    EXPECT_EQ(RoundToWhole(-1e300), -9200000000000000000LL);
}

}  // namespace

TEST(InRangeAsStoredTest, BothTheReadValueAndItsFloatMustLieInTheRange) {
    struct Case {
        const char* Text;
        double Lowest, Highest;
        bool Inside;
    } const cases[] = {
        {"2000000000", 0, 2000000000, true},
        {"2000000001", 0, 2000000000, false},     // its float is 2000000000
        {"2000000000.5", 0, 2000000000, false},
        {"15.5", 1, 15, false},
        {".4", 1, 15, false},
        {"2.9999999", 3, 10, false},               // its float is 3, the value is not
        {"10", 3, 10, true},
        {"1e999", 0, 2000000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InRangeAsStored(NumericValue(c.Text), c.Lowest, c.Highest), c.Inside) << c.Text;
}

TEST(HoldsAsStoredTest, AnExclusiveBoundSeesTheStoredFloat) {
    auto above_minus_one = [](double v) { return v > -1 && v <= 2000000000; };
    // As a double this lies above -1 and would pass; only the check on the float turns it down.
    EXPECT_FALSE(HoldsAsStored(NumericValue("-.99999999"), above_minus_one));  // its float is -1
    EXPECT_TRUE(HoldsAsStored(NumericValue("-.5"), above_minus_one));
    // The opposite case: the float, 2000000000, meets the bound, but the value read does not.
    EXPECT_FALSE(HoldsAsStored(NumericValue("2000000001"), above_minus_one));
}
