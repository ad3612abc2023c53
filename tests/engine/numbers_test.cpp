// Numbers as text: the portable helper must write exactly what std::to_chars writes here, so a save
// or a recording made by one build reads back bit for bit in another.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/Numbers.h"

namespace {

template <typename T>
std::string StdText(T v, std::chars_format* fmt = nullptr) {
    // to_chars writes no terminator, so the string is built from the returned end pointer.
    char buf[512];
    auto r = fmt ? std::to_chars(buf, buf + sizeof buf, v, *fmt) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Checks the text against the standard library, then reads it back and compares bytes, because ==
// would call -0 and 0 equal and hide a lost sign. A failed ASSERT leaves only this helper; the
// caller goes on to its next value.
template <typename T>
void ExpectLikeStd(T v) {
    const std::string text = eng::ShortestText(v);
    ASSERT_EQ(text, StdText(v)) << "bits of " << double(v);
    T back{};
    ASSERT_TRUE(eng::ParseNumber(text, &back)) << text;
    ASSERT_EQ(0, std::memcmp(&back, &v, sizeof v)) << text;
}

TEST(Numbers, WritesWhatToCharsWrites) {
    for (float f : {0.1f, 100.f, 1e5f, 1e-4f, 10.8f, 0.f, -0.f, 123456792.f, 3.4028235e38f, 1e-45f, 16777216.f})
        ExpectLikeStd(f);
    for (double d : {0.1, 1e20, 1e22, 5e-324, 1.7976931348623157e308, 123456789012345678.0, -2.5}) ExpectLikeStd(d);
    // Powers of two and their neighbours: where the gap below a value is half the gap above.
    for (int e = -149; e < 128; ++e) {
        // Starts at 2^-149, the smallest float above zero, whose lower neighbour is zero itself,
        // and ends at 2^127, the highest power of two a float holds.
        float f = std::ldexp(1.0f, e);
        ExpectLikeStd(f);
        ExpectLikeStd(std::nextafter(f, 0.f));
        ExpectLikeStd(std::nextafter(f, std::numeric_limits<float>::max()));
    }
    for (int e = -1074; e < 1024; e += 7) ExpectLikeStd(std::ldexp(1.0, e));
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values reach every size of exponent. Patterns that come
        // out as infinity or NaN are skipped below.
        uint64_t bits = rng();
        float f;
        double d;
        uint32_t low = uint32_t(bits);
        std::memcpy(&f, &low, sizeof f);
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(f)) ExpectLikeStd(f);
        if (std::isfinite(d)) ExpectLikeStd(d);
    }
}

TEST(Numbers, GeneralLayoutIsPrintfs) {
    std::chars_format general = std::chars_format::general;
    // Chosen around the points where printf's %g changes layout: 100000 and 0.0001 are still
    // written plainly, 1e6 and 1.2345e-5 with an exponent.
    for (float f : {100000.f, 1e6f, 0.0001f, 1.2345e-5f, 123456.7f, 12345678.f, 10.8f, 9.72f, 0.f})
        EXPECT_EQ(eng::GeneralText(f), StdText(f, &general));
}

TEST(Numbers, ReadsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // 1e-310 is below the normal range but a double can still hold it, so it is read; 1e-999 is
    // too small for any double and is refused instead of becoming 0.
    for (const Case& c : std::initializer_list<Case>{{"1.5", true, 1.5},
                                                     {"-2e3", true, -2000},
                                                     {".5", true, 0.5},
                                                     {"1e-310", true, 1e-310},
                                                     {"", false, 0},
                                                     {"-", false, 0},
                                                     {" 1", false, 0},
                                                     {"+1", false, 0},
                                                     {"1 ", false, 0},
                                                     {"0x10", false, 0},
                                                     {"1e999", false, 0},
                                                     {"1e-999", false, 0},
                                                     {"12abc", false, 0}}) {
        // A value no case expects, so a refused text that still wrote to the output would show.
        double d = 42;
        EXPECT_EQ(eng::ParseNumber(c.text, &d), c.ok) << c.text;
        EXPECT_EQ(d, c.ok ? c.value : 42) << c.text;
    }
    float f = 0;
    EXPECT_TRUE(eng::ParseNumber("0.1", &f));
    EXPECT_EQ(f, 0.1f);  // rounded once, to the float, not through a double
    // A double could hold 1e39, but the largest float is about 3.4e38, so the range follows the
    // output type.
    EXPECT_FALSE(eng::ParseNumber("1e39", &f));
}

}  // namespace
