// A level left in the background: the window losing its focus or being minimised (a script's
// `app focus` and `app pause`) pauses it under the pause panel, and coming back leaves it there.
#include <gtest/gtest.h>

#include "tests/e2e/ScriptedRun.h"

using namespace e2e;

namespace {

const nlohmann::json kPanelOnly = nlohmann::json::array({"panel"});

}  // namespace

TEST(Away, LosingTheFocusOrMinimisingPausesTheLevelUnderThePanelUntilThePlayerResumes) {
    struct Case {
        const char* away;
        const char* back;
    } cases[] = {{"app focus", "app focus"}, {"app pause", "app resume"}};
    for (const Case& c : cases) {
        const std::string script =
            std::string("60 ") + c.away + "\n200 " + c.back + "\n400 click MainUI/bg/content/btnReturn\n";
        auto d = DumpsAt(script, {59, 61, 199, 201, 399, 520});
        EXPECT_FALSE(PausePanelShown(d[59])) << c.away;
        for (long f : {61, 199, 201, 399}) {
            EXPECT_TRUE(PausePanelShown(d[f])) << c.away << " at " << f;
            EXPECT_EQ(d[f]["flow"]["pausedBy"], kPanelOnly) << c.away << " at " << f;
            EXPECT_EQ(d[f]["piece"], d[61]["piece"]) << c.away << " at " << f;
            EXPECT_EQ(d[f]["boss"]["power"], d[61]["boss"]["power"]) << c.away << " at " << f;
        }
        // 继续游戏, as after a press of pause.
        EXPECT_FALSE(PausePanelShown(d[520])) << c.away;
        EXPECT_EQ(d[520]["flow"]["pausedBy"], nlohmann::json::array()) << c.away;
        EXPECT_GT(d[520]["piece"]["row"].get<int>(), d[399]["piece"]["row"].get<int>()) << c.away;
    }
}

TEST(Away, OnTheTitleNothingPausesAndTheLevelStartedLaterRuns) {
    auto d = DumpsAt("5 app focus\n10 app focus\n20 app pause\n30 app resume\n40 click LoginUI/bg/startBtn\n",
                     {39, 200}, false);
    EXPECT_TRUE(Screen(d[39], "LoginUI").is_object());
    EXPECT_FALSE(PausePanelShown(d[200]));
    EXPECT_EQ(d[200]["flow"]["pausedBy"], nlohmann::json::array());
    EXPECT_GT(d[200]["piece"]["row"].get<int>(), 0);
}

TEST(Away, AScreenThatHoldsTheLevelClosesOntoThePanel) {
    // The gallery opened from play, then the window loses its focus: closing the gallery comes back to
    // the panel, not to a level that runs on.
    auto gallery = DumpsAt("40 click MainUI/right/btnAtlas\n60 app focus\n90 app focus\n120 click EnemyUI/btnReturn\n",
                           {119, 130, 300});
    EXPECT_TRUE(Screen(gallery[119], "EnemyUI").is_object());
    EXPECT_EQ(gallery[119]["flow"]["pausedBy"], nlohmann::json::array({"panel", "gallery"}));
    EXPECT_TRUE(Screen(gallery[130], "EnemyUI").is_null());
    EXPECT_TRUE(PausePanelShown(gallery[130]));
    EXPECT_EQ(gallery[300]["flow"]["pausedBy"], kPanelOnly);
    EXPECT_EQ(gallery[300]["piece"], gallery[130]["piece"]);

    // A video that ends while the player is away: its reward, and the level still under the panel.
    // (The first video is cached a few seconds after start-up; prop 1's count is 0, so it asks for one.)
    auto video = DumpsAt("420 click MainUI/right/prop1\n480 app pause\n", {600, 900, 1200}, true, 6);
    EXPECT_EQ(video[600]["flow"]["pausedBy"], nlohmann::json::array({"panel", "video"}));
    EXPECT_EQ(video[900]["player"]["props"][0], 1) << "the video was watched to its reward";
    EXPECT_EQ(video[1200]["flow"]["pausedBy"], kPanelOnly);
    EXPECT_TRUE(PausePanelShown(video[1200]));
    EXPECT_EQ(video[1200]["piece"], video[900]["piece"]);
}
