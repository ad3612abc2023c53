#include "board/Palette.h"

#include "framework/SettingsManager.h"

namespace {

constexpr eng::Color Rgb(unsigned v) {
    return {float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255, float(v & 255) / 255, 1};
}

// Each palette's colours are chosen against the simulations of the three colour blindnesses, as the
// colour test reads them from a drawn frame (tests/screens/colour_test.cpp). The game's own reads by
// lightness under red-green blindness but for the attack's red name against the yellow stack, which the
// red-green palette turns sky blue; the blue-yellow one warms the stack to a coral (yellow and white
// merge under tritanopia) and turns the warnings cyan; the high-contrast one darkens the slots, deepens
// the stack to amber, and draws rocks blue and the hatching white.
const std::array<BoardLook, size_t(Palette::Count)> kLooks = [] {
    std::array<BoardLook, size_t(Palette::Count)> looks{};
    BoardLook& redGreen = looks[size_t(Palette::RedGreen)];
    redGreen.warnings.intent = Rgb(0x8fe0ff);
    BoardLook& blueYellow = looks[size_t(Palette::BlueYellow)];
    blueYellow.settled = Rgb(0xff8a7a);
    blueYellow.warnings.light = Rgb(0x3ee6ff);
    blueYellow.warnings.intent = Rgb(0x4ce8ff);
    BoardLook& contrast = looks[size_t(Palette::HighContrast)];
    contrast.empty = Rgb(0x333333);
    contrast.settled = Rgb(0xffb000);
    contrast.rock = Rgb(0x5aa0ff);
    contrast.warnings.light = Rgb(0xffffff);
    contrast.warnings.intent = Rgb(0xff66ff);
    return looks;
}();

}  // namespace

const BoardLook& LookOf(Palette p) { return kLooks[p < Palette::Count ? size_t(p) : 0]; }

const BoardLook& Look() { return LookOf(options::Current().palette); }

const WarningLook& Warnings() { return Look().warnings; }
