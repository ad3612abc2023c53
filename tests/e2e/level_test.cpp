// Whole levels played headless, in-process, through the same session the program runs.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/TetrisBase.h"
#include "engine/log/Log.h"
#include "progress/GameConfig.h"
#include "progress/RoleManaager.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

// A level played in this process, so tests can look into the managers' objects between two frames.
// The managers belong to the running session: fetch their pointers after construction and do not
// use them once the Level is gone.
struct Level {
    TempDir dir;
    std::unique_ptr<GameSession> session;
    long frame = 0;

    explicit Level(uint64_t seed) {
        eng::log::SetStderr(false);
        SessionConfig c;
        c.seed = seed;
        c.dataDir = dir.path();
        session = std::make_unique<GameSession>(c);
        session->Step();  // start-up: the title opens
        frame = 1;
        // Needs the title screen, which the step before has opened. Hence a Level starts with
        // frame at 1, in line with the steps the session has made.
        session->StartFromTitle();
    }
    ~Level() {
        // The session ends first, while its data folder still exists and its log lines are still
        // kept off stderr.
        session.reset();
        eng::log::SetStderr(true);
    }
    void Step() {
        session->Step();
        ++frame;
    }
    // Also false while there is no UIManager, so a caller need not check for one.
    bool ScreenOpen(const std::string& name) const {
        return UIManager::Instance() && UIManager::Instance()->Find(name);
    }
};

}  // namespace

TEST(Level, WithoutInputPiecesFallStackAndTheLevelIsLost) {
    Level lv(5);
    auto* gm = GameManager::Instance();
    ASSERT_TRUE(gm && gm->currentTetris);
    // One row per second of fall interval.
    for (int i = 0; i < 60 * 3 + 1; ++i) lv.Step();
    EXPECT_EQ(gm->currentTetris->rowIndex, 3);

    // Run on until the fall routine gives up: a new piece spawned onto the stack.
    long lostAt = -1;
    // At 60 frames a second this allows five minutes. The frame count is at least 1 by now, so -1
    // can only mean that the level has not ended.
    for (int i = 0; i < 60 * 60 * 5 && lostAt < 0; ++i) {
        lv.Step();
        if (!gm->IsPlaying() || !gm->IsRoutineRunning("AutoMoveDown")) lostAt = lv.frame;
    }
    ASSERT_GT(lostAt, 0) << "the level never ended";
    EXPECT_TRUE(MapManager::Instance()->HasBoard());  // the teardown takes 1.5 s
    Enemy* boss = EnemyManager::Instance()->GetFirstEnemy();
    ASSERT_TRUE(boss);
    // One second, short of the 1.5 s teardown; the 40 frames further down bring it to 100, past
    // the 90 it takes.
    for (int i = 0; i < 60; ++i) lv.Step();
    EXPECT_FALSE(lv.ScreenOpen("LossUI"));
    for (int i = 0; i < 40; ++i) lv.Step();
    EXPECT_FALSE(MapManager::Instance()->HasBoard());
    EXPECT_TRUE(lv.ScreenOpen("LossUI"));
    EXPECT_FALSE(lv.ScreenOpen("ControllerUI"));
    EXPECT_EQ(boss->enemyType, EnemyType::idle);
    // The boss stands idle behind the defeat screen and no longer charges.
    float power = boss->curPower;
    // Two more seconds. The power is compared exactly, because a boss that does not charge leaves
    // the value untouched.
    for (int i = 0; i < 120; ++i) lv.Step();
    EXPECT_EQ(boss->curPower, power);
    auto dump = lv.session->Dump();
    EXPECT_TRUE(dump["board"].is_null());
    EXPECT_EQ(dump["boss"]["state"], "idle");
}

// Plays a level with the bot, checking rewards and damage frame by frame, then feeds the recorded
// input to the program. Script, last dump and frame count live outside the block, because the
// session is gone before the replay starts.
TEST(Level, ClearedRowsSendSoldiersWhoBeatTheBossAndTheReplayMatches) {
    std::ostringstream script;
    nlohmann::json finalDump;
    long endFrame = 0;
    {
        Level lv(11);
        Driver driver(*lv.session, {}, &script);
        Autoplayer bot;
        auto* rm = RoleManaager::Instance();
        auto* gm = GameManager::Instance();
        Enemy* boss = EnemyManager::Instance()->GetFirstEnemy();
        ASSERT_TRUE(boss && rm && gm);
        const int attack = GameConfig::Instance()->GetInt(rm->SoldierLv, "Attack");
        ASSERT_GT(attack, 0);
        // Indexed by the number of rows cleared in one lock, 1 to 4; the assertions on rows keep
        // the index in that range.
        const int rewardScore[] = {0, 10, 30, 60, 100, 0};
        const int rewardGold[] = {0, 1, 3, 6, 10, 0};

        int lastScore = 0, lastGold = 0, lastHp = boss->CurHp;
        bool sawClear = false, sawHit = false;
        for (int i = 0; i < 60 * 60 * 6 && !lv.ScreenOpen("WinUI") && !lv.ScreenOpen("LossUI"); ++i) {
            // Input is applied before the step and under the current frame number, so the recorded
            // script can give it back at the same frame.
            for (auto& e : bot.Plan(lv.frame)) driver.Apply(e, lv.frame);
            // Taken before the step, as the soldiers of a cleared row appear in the same frame as
            // its score. Each column of a row sends one: on a board of ten columns, 20 new
            // soldiers mean two rows, worth 30 points and 3 gold.
            size_t soldiersBefore = gm->SoldierCount();
            lv.Step();
            int score = rm->Score->Value();
            if (score != lastScore) {
                // One lock's rows are rewarded together, by the table.
                int rows = int(gm->SoldierCount() - soldiersBefore) / Defines::ColCount;
                ASSERT_GE(rows, 1);
                ASSERT_LE(rows, 4);
                EXPECT_EQ(score - lastScore, rewardScore[rows]);
                EXPECT_EQ(rm->sumGold - lastGold, rewardGold[rows]);
                sawClear = true;
            }
            // The killing blow is left out: health ends at 0, so the last loss can be smaller than
            // a whole Attack. Several soldiers may hit in one frame, which is why the loss is
            // tested as a multiple.
            if (boss && boss->CurHp != lastHp && boss->CurHp > 0) {
                EXPECT_EQ((lastHp - boss->CurHp) % attack, 0) << "each soldier deals the level's Attack";
                sawHit = true;
            }
            lastScore = score;
            lastGold = rm->sumGold;
            if (boss) lastHp = boss->CurHp;
        }
        EXPECT_TRUE(sawClear);
        EXPECT_TRUE(sawHit);
        ASSERT_TRUE(lv.ScreenOpen("WinUI")) << "the bot should beat the first boss";
        EXPECT_EQ(boss->CurHp, 0);
        EXPECT_EQ(boss->enemyType, EnemyType::die);
        EXPECT_EQ(gm->SoldierCount(), 0u) << "the victory waits for the last soldier";
        EXPECT_FALSE(MapManager::Instance()->HasBoard());
        finalDump = lv.session->Dump();
        endFrame = lv.frame;
    }

    // The recorded input, replayed by the program with the same seed, is the same game.
    TempDir dir;
    WriteFile(dir / "replay.txt", script.str());
    // Stops at the very frame where the bot's game ended, so both dumps describe the same moment.
    GameRun r =
        RunGame(dir, {"--seed", "11", "--start", "--input", dir / "replay.txt", "--frames", std::to_string(endFrame)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dump["player"], finalDump["player"]);
    EXPECT_EQ(r.dump["boss"], finalDump["boss"]);
    EXPECT_TRUE(Screen(r.dump, "WinUI").is_object());
}

TEST(Level, TenMinutesOfPlayByTheComputerLogNoErrorAndGetSomewhere) {
    TempDir dir;
    GameRun r = RunGame(dir, {"--seed", "21", "--start", "--autoplay", "--frames", std::to_string(60 * 60 * 10)});
    ASSERT_EQ(r.status, 0) << r.err;
    // A plain search of all of stderr: a single line containing the lower-case word fails the run,
    // whatever it reports.
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
    EXPECT_TRUE(r.dump["player"]["unlock"][0].get<bool>()) << "the first boss was beaten";
    EXPECT_GT(r.dump["player"]["soldierLv"].get<int>(), 1) << "gold bought an upgrade";
}
