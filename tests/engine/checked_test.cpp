/*
 * Checks number handling where a wrong answer would be silent: int arithmetic stops at the limits
 * instead of wrapping, JSON members reach a field only when they fit, and text is parsed whole or
 * not at all. The JSON test is one running sequence, in which a single reader gathers a note for
 * each refusal, so the indexes checked at its end depend on the order of the reads before them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Checked.h"

namespace {

TEST(Checked, ArithmeticHoldsAtTheIntLimits) {
    struct Case {
        int (*op)(int, int);
        int a, b, expected;
    } cases[] = {
        {eng::SaturatingAdd, INT_MAX - 5, 250, INT_MAX},
        {eng::SaturatingAdd, INT_MIN + 1, -2, INT_MIN},
        {eng::SaturatingAdd, 2, 3, 5},
        {eng::SaturatingSub, INT_MIN, 1, INT_MIN},
        {eng::SaturatingSub, 0, INT_MIN, INT_MAX},
        {eng::SaturatingSub, 10, 3, 7},
        {eng::SaturatingMul, 600, 2000000000, INT_MAX},
        {eng::SaturatingMul, -600, 2000000000, INT_MIN},
        {eng::SaturatingMul, INT_MIN, -1, INT_MAX},
        {eng::SaturatingMul, 600, 3, 1800},
    };
    // For example, 600 * 2000000000 is 1.2e12 and stops at INT_MAX, while INT_MIN * -1 would be
    // 2147483648, one more than an int holds.
    for (auto& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(Checked, JsonNumbersAreTakenOnlyWithinTheirRange) {
    auto obj = nlohmann::json::parse(
        R"({"ok": 600, "whole": 1e3, "fraction": 2.5, "huge": 1e20, "text": "600", "low": -4, "big": 18446744073709551615,
            "f": 0.1, "fhuge": 1e39, "fnull": null})");
    eng::CheckedNumbers read(obj);
    int v = 7;
    EXPECT_TRUE(read.Int("ok", v, 1, INT_MAX));
    EXPECT_EQ(v, 600);
    EXPECT_TRUE(read.Int("whole", v));
    EXPECT_EQ(v, 1000);
    EXPECT_TRUE(read.Int("missing", v));
    EXPECT_EQ(v, 1000) << "a missing member leaves the field alone";
    for (const char* bad : {"fraction", "huge", "text", "big"}) {
        v = 7;
        EXPECT_FALSE(read.Int(bad, v, 1, INT_MAX)) << bad;
        EXPECT_EQ(v, 7) << bad;
    }
    // Clamping still returns false, but unlike the refusals above it writes the nearest bound.
    EXPECT_FALSE(read.Int("low", v, 0, 10, eng::CheckedNumbers::OutOfRange::Clamp));
    EXPECT_EQ(v, 0);
    float f = 1;
    EXPECT_TRUE(read.Float("f", f, 0, 1));
    EXPECT_EQ(f, 0.1f);
    EXPECT_FALSE(read.Float("fhuge", f, -1e38f, 1e38f));
    EXPECT_FALSE(read.Float("fnull", f, -1, 1));
    EXPECT_EQ(f, 0.1f);
    // Four from the loop, one for the clamped value, two for the floats; the missing member adds
    // none.
    ASSERT_EQ(read.Notes().size(), 7u);
    EXPECT_EQ(read.Notes()[0], "fraction 2.5 is not a whole number in 1..2147483647; ignored");
    EXPECT_EQ(read.Notes()[4], "low -4 is outside 0..10; using 0");

    // The JSON parser stores 1e3 as a floating-point number, so this mode refuses what the default
    // reader took as 1000.
    eng::CheckedNumbers strict(obj, eng::CheckedNumbers::Whole::IntegersOnly);
    EXPECT_FALSE(strict.Int("whole", v));
}

TEST(Checked, WholeTextIsReadOnlyWhenItFits) {
    long v = 0;
    EXPECT_TRUE(eng::ParseWhole("100000000", &v));
    EXPECT_EQ(v, 100000000);
    for (const char* bad : {"", "-", "+5", " 5", "5 ", "1e3", "0x10", "99999999999999999999"})
        EXPECT_FALSE(eng::ParseWhole(bad, &v)) << bad;
    unsigned long long u = 0;
    EXPECT_FALSE(eng::ParseWhole("-1", &u));
    EXPECT_TRUE(eng::ParseWhole("18446744073709551615", &u));
}

}  // namespace
