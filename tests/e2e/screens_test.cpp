// The screens as a player meets them, through the program and scripted input.
#include <gtest/gtest.h>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "board/GameManager.h"
#include "board/TetrisBase.h"
#include "engine/log/Log.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"
#include "screens/WinUI.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

// Plays the title, the HUD, the on-screen controls and the lost and won panels. The first two
// tests hand an input script to RunGame and judge the dump it returns; the last two step a
// GameSession directly, so they can read the managers between steps. There a queued widget click
// is acted on by the next Step. Each test has its own TempDir, so no gold or level carries over.
TEST(Screens, TheTitlesStartButtonOpensTheHudAndTheControlsAndStartsLevelOne) {
    TempDir dir;
    WriteFile(dir / "start.txt", "5 click LoginUI/bg/startBtn\n");
    GameRun r = RunGame(dir, {"--seed", "2", "--input", dir / "start.txt", "--frames", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto hud = Screen(r.dump, "MainUI");
    ASSERT_TRUE(hud.is_object()) << r.dump["screens"].dump();
    EXPECT_TRUE(Screen(r.dump, "ControllerUI").is_object());
    EXPECT_TRUE(Screen(r.dump, "LoginUI").is_null());
    EXPECT_EQ(hud["texts"]["up/label/levelTxt"], "level:1");
    EXPECT_EQ(hud["texts"]["up/label/pericycleTxt"], "1周目");
    EXPECT_EQ(hud["texts"]["up/score/Text"], "得分：0");
    EXPECT_EQ(r.dump["player"]["level"], 1);
    EXPECT_TRUE(r.dump["piece"].is_object());
}

TEST(Screens, HoldingTheLeftButtonMovesAtOnceThenEveryTenthOfASecond) {
    TempDir dir;
    // Pressed at frame 10 and held: moves in the steps of frames 10, 16, 22 (0, 0.1, 0.2 s).
    WriteFile(dir / "hold.txt", "5 click LoginUI/bg/startBtn\n10 press ControllerUI/left\n");
    // Each call plays the run from the start with the same seed and stops after the given number
    // of frames. It reads hold.txt afresh, so rewriting that file changes the later calls.
    auto colAfter = [&](int frames) {
        GameRun r = RunGame(dir, {"--seed", "4", "--input", dir / "hold.txt", "--frames", std::to_string(frames)});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.dump["piece"]["col"].get<int>();
    };
    // Frames count from 0: a run of 10 ends with frame 9, just before the press. A run of 16 ends
    // with frame 15 and shows one move; 17 takes in frame 16 and the second.
    int start = colAfter(10);
    EXPECT_EQ(colAfter(11), start - 1);
    EXPECT_EQ(colAfter(16), start - 1);
    EXPECT_EQ(colAfter(17), start - 2);
    EXPECT_EQ(colAfter(23), start - 3);
    // Released, it stops.
    WriteFile(dir / "hold.txt",
              "5 click LoginUI/bg/startBtn\n10 press ControllerUI/left\n18 release ControllerUI/left\n");
    EXPECT_EQ(colAfter(40), start - 2);
}

TEST(Screens, ALostLevelShowsTheGoldAndRetryStartsLevelOneAgain) {
    eng::log::SetStderr(false);
    TempDir dir;
    SessionConfig c;
    c.seed = 9;
    c.dataDir = dir.path();
    GameSession s(c);
    s.Step();
    // Starting on level 2 gives the last check its meaning: a retry that kept the level would
    // leave 2, not 1.
    RoleManaager::Instance()->SetLevel(2);
    s.StartFromTitle();
    auto* ui = UIManager::Instance();
    // No input is given, so the level is left to be lost, within 18000 steps (five minutes at 60 a
    // second).
    for (int i = 0; i < 60 * 60 * 5 && !ui->Find("LossUI"); ++i) s.Step();
    ASSERT_TRUE(ui->Find("LossUI"));
    int earned = RoleManaager::Instance()->sumGold;
    auto loss = s.Dump();
    nlohmann::json screen;
    for (auto& sc : loss["screens"])
        if (sc["name"] == "LossUI") screen = sc;
    EXPECT_EQ(screen["texts"]["bg/grid/gold/Num"], std::to_string(earned));
    s.world().input().QueueWidgetAction({eng::WidgetAction::Kind::Click, "LossUI/bg/btnReset", {}});
    s.Step();
    EXPECT_FALSE(ui->Find("LossUI"));
    EXPECT_EQ(RoleManaager::Instance()->Level(), 1);
    // The total is compared, not a difference, which relies on the new data folder holding no
    // earlier gold.
    EXPECT_EQ(RoleManaager::Instance()->Gold->Value(), earned);
    EXPECT_TRUE(GameManager::Instance()->currentTetris);
    EXPECT_TRUE(GameManager::Instance()->IsPlaying());
    eng::log::SetStderr(true);
}

TEST(Screens, AWonLevelShowsThePropAndNextLevelPaysOnceAndStartsLevelTwo) {
    eng::log::SetStderr(false);
    TempDir dir;
    SessionConfig c;
    c.seed = 11;
    c.dataDir = dir.path();
    GameSession s(c);
    Driver driver(s, {});
    Autoplayer bot;
    s.Step();
    s.StartFromTitle();
    auto* ui = UIManager::Instance();
    long frame = 1;
    // Frame 0 was the Step before the start. Either panel ends the loop, so a lost level fails the
    // assert below at once.
    for (; frame < 60 * 60 * 6 && !ui->Find("WinUI") && !ui->Find("LossUI"); ++frame) {
        for (auto& e : bot.Plan(frame)) driver.Apply(e, frame);
        s.Step();
    }
    auto* win = ui->GetUI<WinUI>("WinUI");
    ASSERT_TRUE(win) << "the bot should beat the first boss";
    int prop = win->PropIndex();
    ASSERT_GE(prop, 1);
    ASSERT_LE(prop, 4);
    auto* rm = RoleManaager::Instance();
    // Copied before the click, because going on to the next level sets sumGold back to 0 and
    // changes the other two.
    int earned = rm->sumGold, gold = rm->Gold->Value(), count = rm->PropCount(prop)->Value();
    for (int i = 0; i < 40; ++i) s.Step();  // the panel slides in
    s.world().input().QueueWidgetAction({eng::WidgetAction::Kind::Click, "WinUI/bg/btnNext", {}});
    s.Step();
    EXPECT_FALSE(ui->Find("WinUI"));
    EXPECT_EQ(rm->Gold->Value(), gold + earned);
    EXPECT_EQ(rm->PropCount(prop)->Value(), count + 1);
    EXPECT_EQ(rm->Level(), 2);
    EXPECT_TRUE(rm->unlockList[0]);
    // Paid once: a second reward call in the new level is a new level's, and nothing was paid twice.
    EXPECT_FALSE(rm->GetRewardFlag);
    EXPECT_EQ(rm->sumGold, 0);
    EXPECT_TRUE(GameManager::Instance()->IsPlaying());
    eng::log::SetStderr(true);
}
