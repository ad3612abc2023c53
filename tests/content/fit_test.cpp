// Every text of every shipped language fits the labels it is shown in, with the game's own font, at
// the default window and on a phone's page.
#include <gtest/gtest.h>

#include "tests/content/Fit.h"

namespace {

using namespace content;

TEST(Fit, EveryTextOfEveryLanguageFitsItsLabels) {
    const auto languages = ShippedTexts();
    ASSERT_GE(languages.size(), 2u) << "no catalogue beside the source texts";
    const auto misfits = Misfits(languages);
    EXPECT_TRUE(misfits.empty()) << Describe(misfits);
}

TEST(Fit, TheHudsAndTipsTextsFitTheirLabelsAtTheLargerTextSizes) {
    const auto languages = ShippedTexts();
    for (float scale : {1.25f, 1.5f}) {
        const auto misfits = Misfits(languages, scale);
        EXPECT_TRUE(misfits.empty()) << "at " << scale * 100 << " %:\n" << Describe(misfits);
    }
}

TEST(Fit, ATranslationThreeTimesAsLongIsCaught) {
    auto languages = ShippedTexts();
    ASSERT_TRUE(languages.count("en"));
    // The pause panel's save-and-quit button in English, made three times as long.
    const std::string key = std::string("\4") + "保存并退出";
    auto& forms = languages["en"][key];
    ASSERT_EQ(forms.size(), 1u);
    forms[0] = forms[0] + " " + forms[0] + " " + forms[0];
    const auto misfits = Misfits({{"en", languages["en"]}});
    ASSERT_FALSE(misfits.empty()) << "\"" << forms[0] << "\" was taken as fitting";
    for (const Misfit& m : misfits) EXPECT_EQ(m.source, "保存并退出") << Describe({m});
}

}  // namespace
