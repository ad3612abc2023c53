// The sound settings as a player meets them: set on the panel or with M, there again at the next start,
// and kept apart from the save record, which stays byte for byte what the game alone would write.
#include <gtest/gtest.h>

#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

nlohmann::json Prefs(const TempDir& dir) { return nlohmann::json::parse(ReadFile(dir / "prefs.json"), nullptr, false); }

// The sound's members of the settings the dump shows (it shows the player's other settings too).
nlohmann::json SoundOf(const nlohmann::json& settings) {
    nlohmann::json out;
    for (const char* key : {"music", "effects", "muted"}) out[key] = settings[key];
    return out;
}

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
    EXPECT_EQ(SoundOf(set.dump["settings"]), want);
    EXPECT_TRUE(Screen(set.dump, "SoundUI").is_null());
    EXPECT_EQ(Prefs(dir)["settings"], want);
    const std::string record = Prefs(dir)["saveData"];

    GameRun again = RunGame(dir, {"--frames", "5"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(SoundOf(again.dump["settings"]), want);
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

// Bindings as a player meets them: set on the bindings screen by pressing the keys (one that another
// action had swaps), there again at the next start, and a level played with them recorded so that it
// replays the same under the game's own bindings.
TEST(Bindings, RebindPlayRecordAndTheRecordingReplaysUnderTheDefaults) {
    TempDir dir;
    WriteFile(dir / "bind.txt",
              "5 click LoginUI/bg/optionsBtn\n"
              "10 click OptionsUI/bg/content/bind/value\n"
              "15 click BindUI/bg/content/rotate/key0\n"
              "18 key down K\n19 key up K\n"
              "22 click BindUI/bg/content/head/pad\n"
              "25 click BindUI/bg/content/harddrop/pad0\n"
              "28 pad down y\n29 pad up y\n"
              "32 click BindUI/bg/content/head/keys\n"
              "35 click BindUI/bg/content/left/key0\n"
              "38 key down D\n39 key up D\n"  // D was right's: right takes left's A
              "45 click BindUI/bg/content/btnReturn\n"
              "50 click OptionsUI/bg/content/btnReturn\n");
    GameRun bind = RunGame(dir, {"--input", dir / "bind.txt", "--frames", "60"});
    ASSERT_EQ(bind.status, 0) << bind.err;
    const nlohmann::json controls = bind.dump["settings"]["controls"];
    EXPECT_EQ(controls["rotate"]["keys"], nlohmann::json({"K", "UP", "SPACE"}));
    EXPECT_EQ(controls["harddrop"]["buttons"], nlohmann::json({"y", "dpdown"}));
    EXPECT_EQ(controls["left"]["keys"], nlohmann::json({"D", "LEFT", nullptr}));
    EXPECT_EQ(controls["right"]["keys"], nlohmann::json({"A", "RIGHT", nullptr}));
    EXPECT_TRUE(Screen(bind.dump, "BindUI").is_null());

    // The next start plays a level with them, recorded.
    WriteFile(dir / "play.txt",
              "40 key down K\n41 key up K\n"      // turns
              "50 key down W\n51 key up W\n"      // W no longer turns
              "60 key down A\n61 key up A\n"      // A moves right now
              "70 pad down y\n71 pad up y\n"      // drops
              "150 key down K\n151 key up K\n"    //
              "160 pad down y\n161 pad up y\n");  //
    GameRun play = RunGame(
        dir, {"--seed", "4", "--start", "--input", dir / "play.txt", "--record", dir / "rec.txt", "--frames", "240"});
    ASSERT_EQ(play.status, 0) << play.err;
    EXPECT_EQ(play.dump["settings"]["controls"], controls) << "the bindings are there at the next start";
    const std::string rec = ReadFile(dir / "rec.txt");
    for (const char* line : {"40 action rotate down\n", "60 action right down\n", "70 action harddrop down\n"})
        EXPECT_NE(rec.find(line), std::string::npos) << line << " in\n" << rec;
    EXPECT_EQ(rec.find("key down K"), std::string::npos) << rec;
    EXPECT_EQ(rec.find("key down W"), std::string::npos) << rec;

    TempDir fresh;
    WriteFile(fresh / "rec.txt", rec);
    GameRun replay = RunGame(fresh, {"--seed", "4", "--start", "--input", fresh / "rec.txt", "--frames", "240"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.dump["settings"]["controls"]["rotate"]["keys"][0], "W") << "the game's own bindings";
    for (const char* key : {"board", "piece", "player", "screens", "boss"})
        EXPECT_EQ(replay.dump[key], play.dump[key]) << key;
    // And what the keys did shows: the piece was dropped twice.
    GameRun idle = RunGame(fresh, {"--seed", "4", "--start", "--frames", "240"});
    EXPECT_NE(idle.dump["board"], play.dump["board"]);
}
