// The teaching of a new player's first minute, played through the program's own session: the first
// level waits for the first input, each hint comes once, in order, at its moment, and a second game on
// the same data folder teaches nothing again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/HintSettings.h"
#include "progress/GameConfig.h"
#include "screens/Teacher.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/ScriptedRun.h"

namespace {

// The player's first key at frame 100, then the computer plays; Q (the tester's gold) at 1100 makes the
// gold buy an upgrade.
constexpr const char* kScript = "100 key down LEFT\n101 key up LEFT\n1100 key down Q\n1101 key up Q\n";
constexpr long kFrames = 1300;

struct Shown {
    long frame;
    std::string text;
    nlohmann::json dumped;  // the dump's teaching at that frame
};

struct Game {
    std::vector<Shown> hints;  // each hint as it first stood on the screen
    long firstFall = -1;       // the first frame the piece had moved down
    long waitedUntil = -1;     // the last frame the level was held by the teaching
    long firstSoldier = -1, firstHalfCharge = -1, firstWindUp = -1, firstUpgradeGold = -1;
};

Game Play(const std::string& dataDir, bool teach) {
    e2e::ScriptedRun r(
        e2e::RunSetup{}.Seed(1).DataDir(dataDir).Script(kScript).Autoplay().Teach(teach).Frames(kFrames));
    GameSession& s = r.session();
    Runner& run = r.runner();
    Game g;
    std::string last;
    while (!run.Done()) {
        run.Step();
        const long f = run.frame();
        GameManager* gm = GameManager::Instance();
        if (gm && gm->Holds().HeldBy(PauseHolder::Teach)) g.waitedUntil = f;
        if (g.firstFall < 0 && gm && gm->currentTetris && gm->currentTetris->rowIndex > 0) g.firstFall = f;
        if (g.firstSoldier < 0 && gm && gm->SoldierCount() > 0) g.firstSoldier = f;
        if (Enemy* e = EnemyManager::Instance() ? EnemyManager::Instance()->GetFirstEnemy() : nullptr) {
            if (g.firstHalfCharge < 0 && e->curPower >= e->MaxPower() / 2) g.firstHalfCharge = f;
            if (g.firstWindUp < 0 && e->enemyType == EnemyType::attack) g.firstWindUp = f;
        }
        if (g.firstUpgradeGold < 0 && CanBuyUpgrade()) g.firstUpgradeGold = f;
        Teacher* t = Teacher::Of(s.world());
        const std::string text = t ? t->HintText() : "";
        if (!text.empty() && text != last) g.hints.push_back({f, text, s.Dump()["teach"]});
        last = text;
    }
    return g;
}

TEST(Teaching, FirstLevelWaitsThenEachHintComesOnceInOrderAndASecondGameTeachesNothing) {
    e2e::TempDir dir;
    const Game first = Play(dir.path(), true);

    // Nothing falls before the first input (frame 100), and the fall starts right after it.
    EXPECT_EQ(first.waitedUntil, 100);
    EXPECT_GT(first.firstFall, 100);
    EXPECT_LE(first.firstFall, 100 + 65);

    ASSERT_EQ(first.hints.size(), 5u) << "hints seen: " << first.hints.size();
    const std::vector<std::string> starts = {"左右方向键", "消满一行", "上方的怪物能量条", "史莱姆王的招式：重砸",
                                             "金币够升级勇士了"};
    const std::vector<long> moments = {1, first.firstSoldier, first.firstHalfCharge, first.firstWindUp,
                                       first.firstUpgradeGold};
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("hint " + std::to_string(i) + " at frame " + std::to_string(first.hints[i].frame));
        EXPECT_EQ(first.hints[i].text.rfind(starts[i], 0), 0u) << first.hints[i].text;
        // At its moment: not before it, and within a few seconds of it (a hint before it may still stand).
        ASSERT_GT(moments[i], 0);
        EXPECT_GE(first.hints[i].frame, moments[i]);
        EXPECT_LE(first.hints[i].frame, moments[i] + long(Teacher::kMinHintSeconds * 60) + 2);
        // The dump shows the same words.
        EXPECT_EQ(first.hints[i].dumped["hint"], first.hints[i].text);
    }
    // The keyboard's controls, as the player used the keys.
    EXPECT_NE(first.hints[0].text.find("空格"), std::string::npos);

    // Remembered in the settings, never in the record.
    eng::Prefs prefs(dir.path());
    const nlohmann::json settings = prefs.GetValue("settings");
    EXPECT_EQ(settings["hints"], nlohmann::json({"controls", "row", "charge", "blow", "upgrade"}));
    EXPECT_EQ(prefs.GetString("saveData").find("hints"), std::string::npos);

    // The same folder again: no wait, no hint.
    const Game second = Play(dir.path(), true);
    EXPECT_EQ(second.waitedUntil, -1);
    EXPECT_TRUE(second.hints.empty()) << second.hints.front().text;
    EXPECT_GT(second.firstFall, 0);
    EXPECT_LT(second.firstFall, 100);
}

TEST(Teaching, AHeadlessGameWithoutTeachTeachesNothing) {
    e2e::TempDir dir;
    const Game g = Play(dir.path(), false);
    EXPECT_EQ(g.waitedUntil, -1);
    EXPECT_TRUE(g.hints.empty());
    EXPECT_LT(g.firstFall, 100);
}

TEST(Teaching, ThePlayersHandPicksTheControlsShown) {
    struct Case {
        const char* script;
        const char* expect;  // a word of that device's controls
    };
    const Case cases[] = {
        {"5 click LoginUI/bg/startBtn\n", "空格"},           // the title's start clicked with the mouse: keys
        {"5 pad down a\n6 pad up a\n", "十字键"},            // the pad's focus presses start
        {"5 click LoginUI/bg/startBtn finger 1\n", "箭头"},  // a finger on the start button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        e2e::ScriptedRun r(e2e::RunSetup{}.Seed(1).Script(c.script).FromTitle().Teach().Frames(60));
        r.runner().RunToEnd();
        Teacher* t = Teacher::Of(r.session().world());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Waiting());
        EXPECT_NE(t->HintText().find(c.expect), std::string::npos) << t->HintText();
    }
}

}  // namespace
