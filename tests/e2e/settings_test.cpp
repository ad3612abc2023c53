// The sound settings as a player meets them: set on the panel or with M, there again at the next start,
// and kept apart from the save record, which stays byte for byte what the game alone would write.
#include <gtest/gtest.h>

#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

nlohmann::json Prefs(const TempDir& dir) { return nlohmann::json::parse(ReadFile(dir / "prefs.json"), nullptr, false); }

}  // namespace

TEST(SoundSettings, SetOnThePanelTheyAreThereAtTheNextStart) {
    TempDir dir;
    WriteFile(dir / "panel.txt",
              "5 click LoginUI/bg/soundBtn\n"
              "10 click SoundUI/bg/content/music/down\n"
              "11 click SoundUI/bg/content/music/down\n"
              "12 click SoundUI/bg/content/effects/down\n"
              "20 click SoundUI/bg/content/btnReturn\n");
    GameRun set = RunGame(dir, {"--input", dir / "panel.txt", "--frames", "30"});
    ASSERT_EQ(set.status, 0) << set.err;
    const nlohmann::json want = {{"music", 30}, {"effects", 90}, {"muted", false}};  // two steps under 50
    EXPECT_EQ(set.dump["settings"], want);
    EXPECT_TRUE(Screen(set.dump, "SoundUI").is_null());
    EXPECT_EQ(Prefs(dir)["settings"], want);
    const std::string record = Prefs(dir)["saveData"];

    GameRun again = RunGame(dir, {"--frames", "5"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.dump["settings"], want);
    EXPECT_EQ(Prefs(dir)["saveData"], record);
}

TEST(SoundSettings, MuteWithMChangesNothingOfTheRecord) {
    // The same level played twice, once muted on the way: the records are the same bytes.
    TempDir plain, muted;
    WriteFile(muted / "m.txt", "50 key down M\n51 key up M\n");
    GameRun a = RunGame(plain, {"--seed", "5", "--start", "--autoplay", "--frames", "900"});
    GameRun b = RunGame(muted, {"--seed", "5", "--start", "--autoplay", "--frames", "900", "--input", muted / "m.txt"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.dump["settings"]["muted"], false);
    EXPECT_EQ(b.dump["settings"]["muted"], true);
    EXPECT_EQ(Prefs(muted)["settings"]["muted"], true);
    EXPECT_FALSE(Prefs(plain).contains("settings"));  // nothing changed, nothing written
    ASSERT_TRUE(Prefs(plain)["saveData"].is_string());
    EXPECT_EQ(Prefs(muted)["saveData"], Prefs(plain)["saveData"]);
    EXPECT_EQ(b.dump["board"], a.dump["board"]);
}

TEST(WindowPlace, TheWindowOpensWhereItWasLeftUnlessItNoLongerFits) {
    // In a window on SDL's dummy video driver: one display of 1024 x 768.
    TempDir dir;
    WriteFile(dir / "prefs.json",
              R"({"window": {"x": 40, "y": 30, "width": 400, "height": 700, "fullscreen": false}})");
    GameRun kept = RunGame(dir, {"--frames", "5"}, true, false);
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(Prefs(dir)["window"],
              nlohmann::json({{"x", 40}, {"y", 30}, {"width", 400}, {"height", 700}, {"fullscreen", false}}));
    EXPECT_TRUE(Prefs(dir)["saveData"].is_string());  // one store: the record is there too

    // Made on a larger screen: the size is let go for the default, shrunk to this one and centred.
    WriteFile(dir / "prefs.json",
              R"({"window": {"x": 1400, "y": 30, "width": 1000, "height": 1800, "fullscreen": true}})");
    GameRun fitted = RunGame(dir, {"--frames", "5"}, true, false);
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    auto place = Prefs(dir)["window"];
    EXPECT_EQ(place["height"], 768) << place.dump();
    EXPECT_EQ(place["width"], 354) << place.dump();
    EXPECT_EQ(place["fullscreen"], true);
    EXPECT_EQ(place["x"], (1024 - 354) / 2);

    // A place the player broke: the default, and the game goes on.
    WriteFile(dir / "prefs.json", R"({"window": {"width": "wide"}})");
    GameRun broken = RunGame(dir, {"--frames", "5"}, true, false);
    ASSERT_EQ(broken.status, 0) << broken.err;
    EXPECT_EQ(Prefs(dir)["window"]["height"], 768);
}
