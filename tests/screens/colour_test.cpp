// Colour blindness: what the board draws in each palette, read back from a rendered frame and seen through
// the standard simulations of protanopia, deuteranopia and tritanopia, stays apart. Every two things the
// player tells apart (the seven kinds, the falling piece, a rock, an empty slot, each warning) differ by a
// CIEDE2000 of 10 or more, or wear distinct marks; and in the palettes made for a blindness, colour alone
// keeps the things of different meaning 10 apart under the simulations the palette is made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "battle/EnemyManager.h"
#include "board/Block.h"
#include "board/BoardFx.h"
#include "board/MapManager.h"
#include "board/Palette.h"
#include "board/TetrisBase.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/SettingsManager.h"
#include "tests/screens/ScreensWorld.h"
#include "tests/support/FrameCompare.h"

namespace {

// ---- Colour science: sRGB, linear light, CIELAB (D65), CIEDE2000, the dichromacy simulations. ----

struct Linear {
    double r, g, b;
};
struct Lab {
    double L, a, b;
};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab ToLab(Linear c) {
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 as Sharma, Wu and Dalal (2005) state it, kL = kC = kH = 1.
double Ciede2000(Lab p, Lab q) {
    constexpr double kPi = std::numbers::pi;
    auto deg = [](double rad) { return rad * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cBar = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cpBar = (cp1 + cp2) / 2;
    double hBar = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpBar, 7) / (std::pow(cpBar, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cpBar, sh = 1 + 0.015 * cpBar * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
struct Vision {
    const char* name;
    Matrix m;
};
constexpr Vision kNormal{"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
constexpr Vision kProtan{
    "protanopia",
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}};
constexpr Vision kDeutan{
    "deuteranopia",
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}};
constexpr Vision kTritan{
    "tritanopia",
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}};

Linear Seen(const Vision& v, Linear c) {
    auto row = [&](int i) {
        return std::clamp(v.m[size_t(i)][0] * c.r + v.m[size_t(i)][1] * c.g + v.m[size_t(i)][2] * c.b, 0.0, 1.0);
    };
    return {row(0), row(1), row(2)};
}

TEST(Ciede2000, GivesSharmasPublishedDifferences) {
    // Sharma, Wu and Dalal (2005), table 1: every pair of their test data with its difference.
    const struct {
        Lab p, q;
        double dE;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, -1.1848, -84.8006}, {50, 0, -82.7485}, 1.0000},
        {{50, -0.9009, -85.5211}, {50, 0, -82.7485}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, -1, 2}, {50, 0, 0}, 2.3669},
        {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0009}, 7.1792},
        {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0010}, 7.1792},
        {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0011}, 7.2195},
        {{50, 2.4900, -0.0010}, {50, -2.4900, 0.0012}, 7.2195},
        {{50, -0.0010, 2.4900}, {50, 0.0009, -2.4900}, 4.8045},
        {{50, -0.0010, 2.4900}, {50, 0.0010, -2.4900}, 4.8045},
        {{50, -0.0010, 2.4900}, {50, 0.0011, -2.4900}, 4.7461},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{50, 2.5, 0}, {50, 3.2972, 0}, 1.0000},
        {{50, 2.5, 0}, {50, 1.8634, 0.5757}, 1.0000},
        {{50, 2.5, 0}, {50, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    int n = 0;
    for (const auto& c : pairs) {
        ++n;
        EXPECT_NEAR(Ciede2000(c.p, c.q), c.dE, 5e-5) << "pair " << n;
        EXPECT_NEAR(Ciede2000(c.q, c.p), c.dE, 5e-5) << "pair " << n << ", reversed";
    }
    // White in sRGB is L 100, a 0, b 0.
    const Lab white = ToLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
}

// ---- What the board draws, read back from a frame. ----

/// One thing the player tells apart: where it is drawn, what it means, and the mark it wears.
struct Thing {
    std::string name;
    std::string sign;     // one sign drawn over two kinds of cell is one thing to the player
    std::string meaning;  // things of one meaning may share their colour
    std::string mark;     // things with distinct marks are told apart by them (a cell's: read from it)
    int row = 0, col = 0;
    Linear colour{};  // the frame's mean over the cell, the mark's corner left out
};

class Colours : public ScreensWorld {
protected:
    // The cells the test draws on: the stack's seven kinds along the bottom row, the falling piece above
    // it, a rock and empty slots, the struck cells' hatching over an empty slot and over the stack, and a
    // column's chevrons over an empty slot.
    std::vector<Thing> Things() const {
        std::vector<Thing> things;
        for (int k = 0; k < kKindCount; ++k)
            things.push_back({"settled kind " + std::to_string(k), "kind " + std::to_string(k), "stack", "", 14, k});
        things.push_back({"falling piece", "falling", "falling", "", 12, 0});
        things.push_back({"rock", "rock", "rock", "", 14, 8});
        things.push_back({"empty slot", "empty", "empty", "", 11, 4});
        things.push_back({"struck cell over a slot", "struck cell", "warning", "hatched", 10, 1});
        things.push_back({"struck cell over the stack", "struck cell", "warning", "hatched", 13, 2});
        things.push_back({"column over a slot", "column", "warning", "chevrons", 6, 9});
        return things;
    }

    void Draw(Palette palette, std::vector<Thing>& things, eng::Renderer& renderer, const std::string& file) {
        PlayerSettings s = options::Current();
        s.palette = palette;
        options::Set(s);
        MapManager& map = *MapManager::Instance();
        map.Repaint();
        for (int r = 0; r < Defines::RowCount; ++r)
            for (int c = 0; c < Defines::ColCount; ++c) {
                map.ChangeType(r, c, BlockType::Empty);
                map.blockArr[size_t(r)][size_t(c)]->HideFrame();
            }
        for (int k = 0; k < kKindCount; ++k) map.ChangeType(14, k, BlockType::Static, k);
        map.ChangeType(13, 2, BlockType::Static, 3);
        map.ChangeType(12, 0, BlockType::Model, 0);
        map.ChangeType(14, 8, BlockType::Obstacle);
        Block* rock = map.blockArr[14][8].Get();
        w->tweens().KillTweensOf(&rock->gameObject());
        rock->gameObject().SetLocalScale({1, 1, 1});
        BoardFx::Of()->Mark({{10, 1}, {13, 2}}, {9});
        renderer.Draw(*w);
        const Frame frame = ReadFrame(renderer, file);
        ASSERT_FALSE(frame.px.empty()) << "no frame read back from " << file;
        const eng::Camera* cam = eng::Camera::Main(*w);
        ASSERT_NE(cam, nullptr);
        for (Thing& t : things) {
            const Block& cell = *map.blockArr[size_t(t.row)][size_t(t.col)];
            // A cell's mark is what it draws: its picture and its kind's mark.
            if (t.mark.empty())
                t.mark = cell.sp->sprite->path + " " +
                         (cell.mark->enabled() && cell.mark->sprite ? cell.mark->sprite->path : "");
            eng::Vec2 lo, hi;
            ASSERT_TRUE(eng::SpriteBounds(*cell.sp, &lo, &hi));
            const eng::Vec2 a = cam->WorldToScreen({lo.x, hi.y, 0}), b = cam->WorldToScreen({hi.x, lo.y, 0});
            const double sx = double(frame.w) / 1125, sy = double(frame.h) / 2436;
            Linear sum{0, 0, 0};
            int n = 0;
            // The cell's inside, its rim and the mark's corner (from 58 % across and down) left out.
            for (double v = 0.1; v < 0.9; v += 0.02)
                for (double u = 0.1; u < 0.9; u += 0.02) {
                    if (u > 0.58 && v > 0.58) continue;
                    const int x = int((a.x + (b.x - a.x) * u) * sx), y = int((a.y + (b.y - a.y) * v) * sy);
                    if (x < 0 || y < 0 || x >= frame.w || y >= frame.h) continue;
                    const uint32_t p = frame.px[size_t(y) * size_t(frame.w) + size_t(x)];
                    sum.r += ToLinear(double((p >> 16) & 255) / 255);
                    sum.g += ToLinear(double((p >> 8) & 255) / 255);
                    sum.b += ToLinear(double(p & 255) / 255);
                    ++n;
                }
            ASSERT_GT(n, 0) << t.name;
            t.colour = {sum.r / n, sum.g / n, sum.b / n};
        }
    }
};

TEST_F(Colours, EveryPairStaysApartUnderEveryColourBlindnessInEveryPalette) {
    role().Pericycle->SetValue(2);
    Click("LoginUI/bg/startBtn");
    Click("PericycleUI/mask");
    ASSERT_TRUE(StepUntil([] { return MapManager::Instance()->HasBoard(); }));
    Steps(30);
    if (TetrisBase* piece = game().currentTetris.get()) {
        piece->WipeFrame();
        piece->WipeMe();
    }
    auto renderer = eng::Renderer::Offscreen(1125, 2436, 1125, 2436);
    ASSERT_NE(renderer, nullptr);
    const char* keep = std::getenv("VELKARO_SCREENSHOT_DIR");

    const struct {
        Palette palette;
        std::vector<const Vision*> madeFor;  // where colour alone must keep the meanings apart
    } palettes[] = {
        {Palette::Default, {}},
        {Palette::RedGreen, {&kNormal, &kProtan, &kDeutan}},
        {Palette::BlueYellow, {&kNormal, &kTritan}},
        {Palette::HighContrast, {&kNormal, &kProtan, &kDeutan, &kTritan}},
    };
    const Vision* visions[] = {&kNormal, &kProtan, &kDeutan, &kTritan};
    // The least difference of two things of different meaning, and that pair (the kinds share their
    // colour in every palette: their marks tell them apart).
    std::string table = "palette      vision        least dE              closest pair\n";
    for (const auto& p : palettes) {
        std::vector<Thing> things = Things();
        const std::string file = (keep ? std::string(keep) : dataDir) + "/colours-" + PaletteName(p.palette) + ".png";
        Draw(p.palette, things, *renderer, file);
        if (HasFatalFailure()) return;
        // The attack's name over the boss is drawn in the warnings' colour as it is.
        const eng::Color intent = LookOf(p.palette).warnings.intent;
        things.push_back({"attack name",
                          "attack name",
                          "warning",
                          "outlined text",
                          0,
                          0,
                          {ToLinear(intent.r), ToLinear(intent.g), ToLinear(intent.b)}});
        for (const Vision* v : visions) {
            const bool madeFor = std::find(p.madeFor.begin(), p.madeFor.end(), v) != p.madeFor.end();
            double leastApart = 1e9;
            std::string closest;
            for (size_t i = 0; i < things.size(); ++i)
                for (size_t j = i + 1; j < things.size(); ++j) {
                    const Thing &a = things[i], &b = things[j];
                    const double dE = Ciede2000(ToLab(Seen(*v, a.colour)), ToLab(Seen(*v, b.colour)));
                    const std::string pair = std::string(PaletteName(p.palette)) + ", " + v->name + ": " + a.name +
                                             " and " + b.name + " differ by " + std::to_string(dE);
                    if (a.sign == b.sign) continue;
                    EXPECT_TRUE(dE >= 10 || a.mark != b.mark) << pair << " and wear one mark";
                    if (a.meaning == b.meaning) continue;
                    if (dE < leastApart) closest = a.name + " / " + b.name;
                    leastApart = std::min(leastApart, dE);
                    EXPECT_TRUE(!madeFor || dE >= 10) << pair << ", in a palette made for it";
                }
            char line[240];
            std::snprintf(line, sizeof line, "%-12s %-13s %6.1f  %-11s  %s\n", PaletteName(p.palette), v->name,
                          leastApart, madeFor ? "(made for)" : "", closest.c_str());
            table += line;
        }
    }
    std::printf("%s", table.c_str());
}

}  // namespace
