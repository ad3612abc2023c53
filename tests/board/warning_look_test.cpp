// The warnings of a coming blow read by their contrast, not by colour alone: over every kind of cell,
// at the least opacity the marks throb down to, one of a pattern's two tones stands at 3 : 1 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/Block.h"
#include "board/WarningLook.h"

namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(eng::Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(eng::Color a, eng::Color b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
eng::Color Over(eng::Color fg, eng::Color bg, float a) {
    return {fg.r * a + bg.r * (1 - a), fg.g * a + bg.g * (1 - a), fg.b * a + bg.b * (1 - a), 1};
}
eng::Color Hex(unsigned v) {
    return {float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255, float(v & 255) / 255, 1};
}

TEST(WarningLook, OneOfTheTwoTonesStandsAtThreeToOneOverEveryCell) {
    const eng::Color knight = Hex(0xf2fbe9);  // a soldier cell's face, as the piece shows it
    const eng::Color settled{knight.r * Block::kStaticColor.r, knight.g * Block::kStaticColor.g,
                             knight.b * Block::kStaticColor.b, 1};
    const struct {
        const char* what;
        eng::Color under;
    } cells[] = {
        {"empty slot, light end", Hex(0x333b66)},
        {"empty slot, dark end", Hex(0x232846)},
        {"settled block", settled},
        {"falling piece", knight},
        {"rock, light", Hex(0xb9bcc6)},
        {"rock, dark", Hex(0x7d818f)},
    };
    const WarningLook& look = Warnings();
    for (const auto& c : cells) {
        const double light = Contrast(Over(look.light, c.under, kWarningLeastAlpha), c.under);
        const double ink = Contrast(Over(look.ink, c.under, kWarningLeastAlpha), c.under);
        EXPECT_GE(std::max(light, ink), 3.0) << c.what << ": light " << light << ", ink " << ink;
    }
}

}  // namespace
