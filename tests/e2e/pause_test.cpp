// Pausing a level as a player does it, through the program's own session and scripted input: the
// boss while paused, the end of a level paused and resumed, a video ending under the pause panel,
// the keys behind the panel and the big score of the next level.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/MapManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/RoleManaager.h"
#include "progress/SaveData.h"
#include "screens/Hud.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/ScriptedRun.h"

using namespace e2e;

namespace {

constexpr int kSecond = 60;  // steps

// One game in the program's session, the player's input queued as a script would queue it.
struct Play {
    TempDir dir;
    std::unique_ptr<GameSession> s;
    std::unique_ptr<Driver> driver;
    Autoplayer bot;
    bool autoplay = false;
    long frame = 0;

    /// Started at `level` of `cycle` (the notice of that cycle already seen), from the title.
    explicit Play(uint64_t seed, int level = 1, int cycle = 1) {
        eng::log::SetStderr(false);
        if (level != 1 || cycle != 1) StoreRecord(dir.path(), RecordAt(level, cycle));
        SessionConfig c;
        c.seed = seed;
        c.dataDir = dir.path();
        s = std::make_unique<GameSession>(c);
        driver = std::make_unique<Driver>(*s, std::vector<ScriptEvent>{});
        s->Step();  // start-up: the title opens
        frame = 1;
        s->StartFromTitle();
    }
    ~Play() {
        driver.reset();
        s.reset();
        eng::log::SetStderr(true);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (autoplay)
                for (auto& e : bot.Plan(frame)) driver->Apply(e, frame);
            s->Step();
            ++frame;
        }
    }
    template <class F>
    bool StepUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Apply(ScriptEvent::Kind kind, const std::string& path = {}, eng::Key key = eng::Key::W) {
        ScriptEvent e;
        e.kind = kind;
        e.path = path;
        e.key = key;
        driver->Apply(e, frame);
    }
    /// Clicked as a script clicks, in the next step.
    void Click(const std::string& path) {
        Apply(ScriptEvent::Kind::Click, path);
        Step();
    }
    void Tap(eng::Key k) {
        Apply(ScriptEvent::Kind::KeyDown, {}, k);
        Step();
        Apply(ScriptEvent::Kind::KeyUp, {}, k);
        Step();
    }
    nlohmann::json Dump() const { return s->Dump(); }
    bool Open(const std::string& screen) const { return UIManager::Instance() && UIManager::Instance()->Find(screen); }
    Enemy* Boss() const { return EnemyManager::Instance() ? EnemyManager::Instance()->GetFirstEnemy() : nullptr; }
    /// The level is decided and its board is being cleared away: the controls have closed.
    bool Ending() const { return !Open("ControllerUI") && MapManager::Instance()->HasBoard(); }
};

// Texts of the pause panel on screen (the HUD's labels under "bg/").
int PanelTexts(const nlohmann::json& dump) {
    nlohmann::json hud = Screen(dump, "MainUI");
    int n = 0;
    for (auto& [path, text] : hud["texts"].items()) n += path.rfind("bg/", 0) == 0;
    return n;
}

// The dump of a headless run of `script` for `frames` steps, each run with a fresh save record.
nlohmann::json RunScript(const std::string& script, int seed, int frames) {
    TempDir dir;
    WriteFile(dir / "script.txt", script);
    GameRun r = RunGame(
        dir, {"--seed", std::to_string(seed), "--input", dir / "script.txt", "--frames", std::to_string(frames)});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.dump;
}

}  // namespace

// For every boss of the first and the ninth cycle, paused once at a random moment of its charge and
// once of its attack: an attack under way plays out, then nothing moves for the rest of 30 s, and the
// boss's power never rises until play resumes.
TEST(Pause, EveryBossOfCyclesOneAndNineStaysStillForThirtySecondsOfPause) {
    std::mt19937 rng(8);
    for (int cycle : {1, 9}) {
        for (int level = 1; level <= 11; ++level) {
            for (bool inAttack : {false, true}) {
                SCOPED_TRACE("cycle " + std::to_string(cycle) + " level " + std::to_string(level) +
                             (inAttack ? " attack" : " charge"));
                Play p(300 + uint64_t(level), level, cycle);
                p.Step();  // the boss's first frame
                Enemy* boss = p.Boss();
                ASSERT_TRUE(boss && boss->Initialised());
                if (inAttack) {
                    ASSERT_TRUE(p.StepUntil([&] { return boss->enemyType == EnemyType::attack; }, 12 * kSecond));
                    const int frames = int(boss->attackTime * kSecond);
                    p.Step(std::uniform_int_distribution<int>(0, std::max(0, frames - 2))(rng));
                    ASSERT_EQ(boss->enemyType, EnemyType::attack);
                } else {
                    const float at = std::uniform_real_distribution<float>(0.05f, 0.95f)(rng) * boss->MaxPower();
                    ASSERT_TRUE(p.StepUntil([&] { return boss->curPower >= at; }, 12 * kSecond));
                }
                p.Click("MainUI/right/btnStop");
                const long pausedAt = p.frame;
                float power = boss->curPower;
                long rose = -1;  // the frame the power rose in, if it did
                // The attack under way plays out and its projectiles land.
                ASSERT_TRUE(p.StepUntil(
                    [&] {
                        if (boss->curPower > power && rose < 0) rose = p.frame;
                        power = boss->curPower;  // 0 once an attack has ended
                        return boss->enemyType != EnemyType::attack;
                    },
                    5 * kSecond));
                EXPECT_EQ(rose, -1) << "the power rose while paused";
                p.Step(3 * kSecond);
                nlohmann::json before = p.Dump();
                while (p.frame < pausedAt + 30 * kSecond) {
                    p.Step();
                    ASSERT_LE(boss->curPower, power) << "frame " << p.frame;
                }
                nlohmann::json after = p.Dump();
                EXPECT_EQ(after["board"], before["board"]);
                EXPECT_EQ(after["piece"], before["piece"]);
                EXPECT_EQ(after["boss"]["power"], before["boss"]["power"]);
                EXPECT_EQ(after["boss"]["state"], "idle");
                EXPECT_EQ(after["flow"]["pausedBy"], nlohmann::json::array({"panel"}));

                // Resumed, the boss charges on from where it stood.
                p.Click("MainUI/bg/content/btnReturn");
                p.Step(10);
                EXPECT_GT(boss->curPower, power);
            }
        }
    }
}

// A level lost or won, its ending paused (and resumed, or not) from the pause button; then the next
// level. Nothing restarts during the ending, the result screen closes the panel, and the next level
// falls at its own pace with as many routines as a level started afresh.
TEST(Pause, PausingDuringALevelsEndingRestartsNothingAndTheNextLevelIsItsOwn) {
    // A fresh start: the routines of a level running on its own.
    size_t freshRoutines = 0;
    {
        Play fresh(5);
        fresh.Step(3 * kSecond);
        freshRoutines = fresh.Dump()["routines"].get<size_t>();
    }
    for (bool won : {false, true}) {
        for (bool resume : {true, false}) {
            SCOPED_TRACE(std::string(won ? "won" : "lost") + (resume ? ", paused and resumed" : ", paused"));
            // Lost: no input, the stack reaches the top. Won: the computer plays until the boss falls.
            Play p(won ? 11 : 5);
            p.autoplay = won;
            ASSERT_TRUE(p.StepUntil([&] { return p.Ending(); }, 120 * kSecond));
            p.autoplay = false;
            Enemy* boss = p.Boss();
            ASSERT_TRUE(boss);
            p.Step(10);
            p.Click("MainUI/right/btnStop");
            p.Step(10);
            if (resume) p.Click("MainUI/bg/content/btnReturn");
            nlohmann::json during = p.Dump();
            ASSERT_TRUE(during["board"].is_array()) << "still in the teardown";
            EXPECT_EQ(during["flow"]["phase"], "ending");
            EXPECT_EQ(during["flow"]["playing"], false);
            const float power = boss->curPower;
            const std::string result = won ? "WinUI" : "LossUI";
            bool charged = false, struck = false, fell = false;
            ASSERT_TRUE(p.StepUntil(
                [&] {
                    charged = charged || boss->curPower != power;
                    struck = struck || boss->enemyType == EnemyType::attack;
                    fell = fell || p.Dump()["piece"] != during["piece"];
                    return p.Open(result);
                },
                10 * kSecond));
            EXPECT_FALSE(charged) << "the boss charges behind the ending";
            EXPECT_FALSE(struck) << "the boss strikes behind the ending";
            EXPECT_FALSE(fell) << "a piece falls through the ending";
            nlohmann::json shown = p.Dump();
            EXPECT_EQ(PanelTexts(shown), 0) << "the pause panel closes when the result opens";
            EXPECT_EQ(shown["flow"]["pausedBy"], nlohmann::json::array());

            p.Click(won ? "WinUI/bg/btnNext" : "LossUI/bg/btnReset");
            nlohmann::json start = p.Dump();
            EXPECT_EQ(PanelTexts(start), 0);
            EXPECT_EQ(start["flow"]["phase"], "running");
            EXPECT_EQ(start["flow"]["playing"], true);
            EXPECT_FLOAT_EQ(start["player"]["fallInterval"].get<float>(), start["player"]["downTime"].get<float>());
            const int row = start["piece"]["row"].get<int>();
            p.Step(3 * kSecond);
            nlohmann::json later = p.Dump();
            EXPECT_EQ(later["piece"]["row"].get<int>() - row, 3) << "one row a second";
            EXPECT_EQ(later["routines"].get<size_t>(), freshRoutines) << "3 s into either level";
        }
    }
}

// The video that ends under the pause panel (opened with Escape while it played) leaves the level
// still: the panel still holds it, until 继续游戏.
TEST(Pause, AVideoEndingUnderThePausePanelLeavesTheLevelStill) {
    // The first video is cached a few seconds after start-up; prop 1's count is 0, so it asks for one.
    const std::string script =
        "1 click LoginUI/bg/startBtn\n"
        "420 click MainUI/right/prop1\n"
        "480 key down ESCAPE\n"
        "481 key up ESCAPE\n"
        "1300 click MainUI/bg/content/btnReturn\n";
    auto at = [&](int frames) { return RunScript(script, 6, frames); };
    nlohmann::json during = at(600), ended = at(900), later = at(1290), resumed = at(1300 + 3 * kSecond);
    EXPECT_EQ(during["flow"]["pausedBy"], nlohmann::json::array({"panel", "video"}));
    EXPECT_EQ(ended["player"]["props"][0], 1) << "the video was watched to its reward";
    EXPECT_EQ(ended["flow"]["pausedBy"], nlohmann::json::array({"panel"}));
    EXPECT_EQ(later["piece"], during["piece"]) << "nothing falls under the panel";
    EXPECT_EQ(later["boss"]["power"], during["boss"]["power"]);
    EXPECT_GT(PanelTexts(later), 0);
    EXPECT_EQ(resumed["flow"]["pausedBy"], nlohmann::json::array());
    EXPECT_GT(resumed["piece"]["row"].get<int>(), later["piece"]["row"].get<int>());
}

// Behind the pause panel the piece keys and the pad's moves do nothing, not even the click of a
// refused move; Escape or the pad's Start resumes, and the keys work again.
TEST(Pause, ThePieceKeysDoNothingWhileTheLevelIsPaused) {
    for (const char* resume : {"key down ESCAPE\n141 key up ESCAPE\n", "pad down start\n141 pad up start\n"}) {
        SCOPED_TRACE(resume);
        const std::string keys =
            "1 click LoginUI/bg/startBtn\n"
            "60 click MainUI/right/btnStop\n"
            "70 key down A\n72 key up A\n74 key down D\n76 key up D\n78 key down W\n80 key up W\n"
            "82 key down SPACE\n84 key up SPACE\n86 key down LEFT\n88 key up LEFT\n90 key down S\n"
            "92 pad down dpleft\n100 pad up dpleft\n102 pad down x\n110 pad up x\n112 pad axis leftx 1\n"
            "120 pad axis leftx 0\n130 key up S\n140 " +
            std::string(resume);
        auto at = [](const std::string& script, int frames) { return RunScript(script, 3, frames); };
        nlohmann::json paused = at(keys, 62), tried = at(keys, 139);
        EXPECT_EQ(tried["piece"], paused["piece"]);
        EXPECT_EQ(tried["board"], paused["board"]);
        for (auto& e : tried["effects"]) EXPECT_LT(e["frame"].get<int>(), 62) << e.dump();
        EXPECT_GT(PanelTexts(tried), 0);

        nlohmann::json moved = at(keys + "150 key down A\n152 key up A\n", 153);
        EXPECT_EQ(moved["flow"]["pausedBy"], nlohmann::json::array());
        EXPECT_EQ(PanelTexts(moved), 0);
        EXPECT_EQ(moved["piece"]["col"].get<int>(), paused["piece"]["col"].get<int>() - 1);
    }
}

// After a retry or the next level the big score beside the boss reads 0, as 得分：0 does.
TEST(Pause, TheNextLevelAndARetryShowAScoreOfZero) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "next level" : "retry");
        Play p(won ? 11 : 5);
        p.autoplay = won;
        if (!won) {  // the lost level scored as a clear would have it
            RoleManaager::Instance()->Score->SetValue(60);
            hud::UpdateScore();
        }
        ASSERT_TRUE(p.StepUntil([&] { return p.Open(won ? "WinUI" : "LossUI"); }, 120 * kSecond));
        p.autoplay = false;
        EXPECT_NE(Screen(p.Dump(), "MainUI")["texts"]["up/scoreTxt"], "0");
        p.Click(won ? "WinUI/bg/btnNext" : "LossUI/bg/btnReset");
        nlohmann::json hud = Screen(p.Dump(), "MainUI");
        EXPECT_EQ(hud["texts"]["up/score/Text"], "得分：0");
        EXPECT_EQ(hud["texts"]["up/scoreTxt"], "0");
    }
}
