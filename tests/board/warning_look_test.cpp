// The warnings of a coming blow read by their contrast, not by colour alone: over every kind of cell in
// every palette, at the least opacity the marks throb down to, one of a pattern's two tones stands at 3 : 1 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/Palette.h"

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

eng::Color Tinted(eng::Color c, eng::Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1}; }

TEST(WarningLook, OneOfTheTwoTonesStandsAtThreeToOneOverEveryCellInEveryPalette) {
    const eng::Color knight = Hex(0xf2fbe9);  // a soldier cell's face, as the piece shows it
    for (size_t p = 0; p < size_t(Palette::Count); ++p) {
        const BoardLook& look = LookOf(Palette(p));
        const struct {
            const char* what;
            eng::Color under;
        } cells[] = {
            {"empty slot, light end", Tinted(Hex(0x333b66), look.empty)},
            {"empty slot, dark end", Tinted(Hex(0x232846), look.empty)},
            {"settled block", Tinted(knight, look.settled)},
            {"falling piece", Tinted(knight, look.falling)},
            {"rock, light", Tinted(Hex(0xb9bcc6), look.rock)},
            {"rock, dark", Tinted(Hex(0x7d818f), look.rock)},
        };
        const WarningLook& warn = look.warnings;
        for (const auto& c : cells) {
            const double light = Contrast(Over(warn.light, c.under, kWarningLeastAlpha), c.under);
            const double ink = Contrast(Over(warn.ink, c.under, kWarningLeastAlpha), c.under);
            EXPECT_GE(std::max(light, ink), 3.0)
                << PaletteName(Palette(p)) << ", " << c.what << ": light " << light << ", ink " << ink;
        }
    }
}

}  // namespace
