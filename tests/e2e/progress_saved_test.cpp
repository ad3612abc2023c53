// Progress reaches the disk as it is made, not only when the game quits, and a session that made
// none writes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

// The record as prefs.json holds it on the disk now.
nlohmann::json RecordOnDisk(const TempDir& dir) {
    auto prefs = nlohmann::json::parse(ReadFile(dir / "prefs.json"), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("saveData")) return nullptr;
    return nlohmann::json::parse(prefs["saveData"].get<std::string>(), nullptr, false);
}

}  // namespace

// A crash or a closed tab in the next level loses nothing: 下一关 stores the level won at once.
TEST(ProgressSaved, ALevelWonIsOnTheDiskAsThePlayerGoesOn) {
    eng::log::SetStderr(false);
    TempDir dir;
    SessionConfig c;
    c.seed = 1;
    c.dataDir = dir.path();
    GameSession s(c);
    Driver driver(s, {});
    Autoplayer bot;
    long frame = 0;
    auto step = [&] {
        for (auto& e : bot.Plan(frame)) driver.Apply(e, frame);
        s.Step();
        ++frame;
    };
    step();
    s.StartFromTitle();
    auto* role = RoleManaager::Instance();
    while (frame < 60 * 60 * 3 && role->Level() == 1) step();
    ASSERT_EQ(role->Level(), 2) << "level 1 was not won";
    nlohmann::json record = RecordOnDisk(dir);
    ASSERT_TRUE(record.is_object()) << ReadFile(dir / "prefs.json");
    EXPECT_EQ(record["Level"], 2);
    EXPECT_EQ(record["Gold"], role->Gold->Value());
    EXPECT_GT(record["Gold"].get<int>(), 0);
    eng::log::SetStderr(true);
}

// Quitting, pausing and losing the focus store the record only when it changed.
TEST(ProgressSaved, ASessionThatChangedNothingWritesNothing) {
    eng::log::SetStderr(false);
    TempDir dir;
    SessionConfig c;
    c.dataDir = dir.path();
    {
        GameSession first(c);
        first.Step();
        first.world().SendApplicationQuit();
        EXPECT_EQ(first.prefs().Writes(), 1);  // a new player's first record
    }
    GameSession again(c);
    for (int i = 0; i < 30; ++i) again.Step();
    again.world().SendApplicationFocus(true);
    again.world().SendApplicationFocus(false);
    again.world().SendApplicationPause(true);
    again.world().SendApplicationPause(false);
    again.world().SendApplicationQuit();
    EXPECT_EQ(again.prefs().Writes(), 0);
    RoleManaager::Instance()->Gold->SetValue(7);
    again.world().SendApplicationQuit();
    EXPECT_EQ(again.prefs().Writes(), 1);
    EXPECT_EQ(RecordOnDisk(dir)["Gold"], 7);
    eng::log::SetStderr(true);
}
