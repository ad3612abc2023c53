// A window's pointer input written to a recording replays as the same widget actions.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/PointerRecorder.h"
#include "app/Script.h"
#include "engine/log/Log.h"
#include "engine/ui/Ui.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

TEST(Recording, APointerClickAndADragReplayAsWidgetActions) {
    eng::log::SetStderr(false);
    TempDir dir;
    SessionConfig c;
    c.dataDir = dir.path();
    std::ostringstream out;
    {
        GameSession s(c);
        s.Step();
        PointerRecorder rec(out);
        eng::Vec2 start;
        ASSERT_TRUE(eng::WidgetScreenCenter(*s.world().Find("Canvas/LoginUI/bg/startBtn"), &start));
        rec.Record(s.world(), {eng::PointerInput::Kind::Down, start}, 5);
        rec.Record(s.world(), {eng::PointerInput::Kind::Move, {start.x + 3, start.y}}, 6);
        rec.Record(s.world(), {eng::PointerInput::Kind::Up, {start.x + 3, start.y}}, 7);
        rec.Record(s.world(), {eng::PointerInput::Kind::Down, start}, 20);
        rec.Record(s.world(), {eng::PointerInput::Kind::Move, {start.x + 200, start.y - 300}}, 21);
        rec.Record(s.world(), {eng::PointerInput::Kind::Up, {start.x + 200, start.y - 300}}, 22);
    }
    std::string error;
    auto events = ParseScript(out.str(), &error);
    ASSERT_TRUE(events) << error << "\n" << out.str();
    ASSERT_EQ(events->size(), 3u) << out.str();
    EXPECT_EQ((*events)[0].kind, ScriptEvent::Kind::Press);
    EXPECT_EQ((*events)[0].path, "LoginUI/bg/startBtn");
    EXPECT_EQ((*events)[1].kind, ScriptEvent::Kind::Release);
    EXPECT_EQ((*events)[1].frame, 7);
    EXPECT_EQ((*events)[2].kind, ScriptEvent::Kind::Drag);
    EXPECT_EQ((*events)[2].frame, 20);

    // Replayed, the press and release on the start button start the game.
    GameSession s(c);
    Driver driver(s, std::vector<ScriptEvent>(events->begin(), events->begin() + 2));
    for (long f = 0; f < 10; ++f) {
        driver.ApplyScript(f);
        s.Step();
    }
    EXPECT_TRUE(UIManager::Instance()->Find("MainUI"));
    EXPECT_FALSE(UIManager::Instance()->Find("LoginUI"));
    eng::log::SetStderr(true);
}
