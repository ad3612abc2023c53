// How large the game's texts are drawn: at the default window no text's capitals and digits stand less
// than 16 px high, in any shipped language; and the player's larger text sizes keep every text of the HUD
// and the tips inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <tuple>

#include "engine/input/Input.h"
#include "engine/input/Pad.h"
#include "screens/BindUI.h"
#include "tests/content/Fit.h"

namespace {

using namespace content;

constexpr int kSmallestCapHeight = 16;
const WindowSize kDefaultWindow{540, 1170};

std::string Line(const DrawnSize& d) {
    return "[" + (d.language.empty() ? std::string("-") : d.language) + "] " + d.box + ": \"" + d.shown + "\" " +
           std::to_string(d.px) + " px, capitals " + std::to_string(d.capHeight) + " px high\n";
}

TEST(TextSize, NoTextAtTheDefaultWindowHasCapitalsUnder16PxHigh) {
    auto sizes = DrawnSizes(ShippedTexts(), 1.0f, {kDefaultWindow});
    ASSERT_FALSE(sizes.empty()) << "no label measured (the font or the template does not open)";
    std::sort(sizes.begin(), sizes.end(),
              [](auto& a, auto& b) { return std::tie(a.capHeight, a.px) < std::tie(b.capHeight, b.px); });
    // The smallest of each language ("-": the texts the code makes, digits and key names).
    std::string small, smallest;
    std::set<std::string> reported;
    for (const DrawnSize& d : sizes) {
        if (d.capHeight < kSmallestCapHeight) small += Line(d);
        if (reported.insert(d.language).second) smallest += Line(d);
    }
    std::cout << "the smallest text of each language at " << kDefaultWindow.width << "x" << kDefaultWindow.height
              << " (" << sizes.size() << " measured):\n"
              << smallest;
    EXPECT_TRUE(small.empty()) << small;
}

TEST(TextSize, EveryKeyAndPadButtonIsNamedOnItsBindingsCellAt16PxOrMore) {
    std::vector<std::string> names;
    for (size_t i = 0; i < size_t(eng::Key::Count); ++i) names.push_back(BindUI::KeyLabel(eng::Key(i)));
    for (size_t i = 0; i < size_t(eng::PadButton::Count); ++i) names.push_back(BindUI::ButtonLabel(eng::PadButton(i)));
    const auto sizes = DrawnSizesIn("BindUI bg/content/left/key0/Text", names, kDefaultWindow);
    ASSERT_EQ(sizes.size(), names.size()) << "no cell there";
    std::string small;
    for (const DrawnSize& d : sizes)
        if (d.capHeight < kSmallestCapHeight) small += Line(d);
    EXPECT_TRUE(small.empty()) << small;
}

}  // namespace
