// Every boss's first blow, played headless against a stack built by the keyboard, through a save
// record that puts the player at that boss's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Autoplayer.h"
#include "app/Driver.h"
#include "app/GameSession.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/GameManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/RoleManaager.h"
#include "progress/SaveData.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/ScriptedRun.h"

using namespace e2e;

namespace {

// The settled part of a dumped board: piece cells read as empty.
std::vector<std::string> Settled(const nlohmann::json& board) {
    std::vector<std::string> rows;
    for (auto& r : board) {
        std::string s = r.get<std::string>();
        std::replace(s.begin(), s.end(), '@', '.');
        rows.push_back(s);
    }
    return rows;
}

int CountIn(const std::vector<std::string>& rows, char ch) {
    int n = 0;
    for (auto& r : rows) n += int(std::count(r.begin(), r.end(), ch));
    return n;
}

struct Blow {
    nlohmann::json before, after;
    std::string attack;
};

// Starts the level of `level`, drops pieces for a few seconds, waits for the boss to wind up, pauses
// the fall (the blow still comes: the attack animation runs on), and dumps around the blow.
Blow FirstBlow(int level, bool freeze) {
    eng::log::SetStderr(false);
    TempDir dir;
    SaveData record = RecordAt(level);
    record.Prop2 = freeze ? 1 : 0;
    StoreRecord(dir.path(), record);
    SessionConfig c;
    c.seed = 100 + uint64_t(level);
    c.dataDir = dir.path();
    GameSession s(c);
    Driver driver(s, {});
    s.Step();
    s.StartFromTitle();
    long frame = 1;
    auto step = [&] {
        s.Step();
        ++frame;
    };
    Enemy* boss = EnemyManager::Instance()->GetFirstEnemy();
    EXPECT_TRUE(boss);
    Blow out;
    if (!boss) return out;
    out.attack = AttackTypeName(boss->data.attackType);
    // A steady player builds a low, flat stack for a few seconds, then lets go of the keys.
    Autoplayer bot;
    while (frame < 60 * 6) {
        for (auto& e : bot.Plan(frame)) driver.Apply(e, frame);
        step();
    }
    ScriptEvent up;
    up.kind = ScriptEvent::Kind::KeyUp;
    up.key = eng::Key::S;
    driver.Apply(up, frame);
    while (boss->enemyType != EnemyType::attack && frame < 60 * 30) step();
    if (freeze) RoleManaager::Instance()->UseProp(2);
    GameManager::Instance()->PlayController(false);
    out.before = s.Dump();
    while (boss->enemyType == EnemyType::attack) step();
    for (int i = 0; i < 150; ++i) step();  // projectiles land
    out.after = s.Dump();
    eng::log::SetStderr(true);
    return out;
}

}  // namespace

class AttackE2E : public ::testing::TestWithParam<int> {};

TEST_P(AttackE2E, TheFirstBlowChangesTheBoardAsItsKindDoesAndFreezeStopsIt) {
    Blow b = FirstBlow(GetParam(), false);
    ASSERT_TRUE(b.before["board"].is_array()) << b.before.dump();
    ASSERT_TRUE(b.after["board"].is_array()) << b.before.dump() << "\n" << b.after.dump();
    EXPECT_EQ(b.after["boss"]["attack"], b.attack);
    auto s0 = Settled(b.before["board"]), s1 = Settled(b.after["board"]);
    const std::string& a = b.attack;
    int statics0 = CountIn(s0, '#'), statics1 = CountIn(s1, '#');
    int rocks0 = CountIn(s0, 'o'), rocks1 = CountIn(s1, 'o');
    SCOPED_TRACE(a);
    if (a == "DeleteOne" || a == "FireBullet" || a == "RandomFire" || a == "DeleteTwo") {
        EXPECT_LE(statics1, statics0);
        EXPECT_EQ(rocks1, rocks0);
        if (a == "DeleteTwo") {
            EXPECT_LT(statics1, statics0) << "the stack's bottom is struck";
        }
        if (a == "DeleteOne") {
            // Only settled cells of one of the bottom three rows go, and that row keeps none.
            std::set<size_t> rows;
            for (size_t r = 0; r < s0.size(); ++r)
                for (size_t c = 0; c < s0[r].size(); ++c)
                    if (s0[r][c] != s1[r][c]) {
                        EXPECT_EQ(s0[r][c], '#');
                        EXPECT_EQ(s1[r][c], '.');
                        rows.insert(r);
                    }
            EXPECT_LE(rows.size(), 1u);
            for (size_t r : rows) {
                EXPECT_GE(r, 12u);
                EXPECT_EQ(s1[r].find('#'), std::string::npos);
            }
        }
    } else if (a == "Throw") {
        EXPECT_GE(rocks1, rocks0);
        EXPECT_LE(rocks1, rocks0 + 1);
    } else if (a == "RowRock") {
        EXPECT_GT(rocks1, rocks0);
        EXPECT_EQ(s1[14].find_first_not_of("o@"), std::string::npos) << s1[14];
    } else if (a == "FallStone") {
        EXPECT_EQ(rocks1, rocks0 + 2);
    } else if (a == "ChangeLight") {
        EXPECT_EQ(s1[14], "..........");
        // Below the falling piece the stack moved up by one row.
        int below = b.before["piece"]["row"].get<int>() + int(b.before["piece"]["shape"].size());
        for (int r = std::max(below, 0); r + 1 < int(s0.size()); ++r)
            EXPECT_EQ(s1[size_t(r)], s0[size_t(r) + 1]) << "row " << r;
    } else if (a == "Sword") {
        EXPECT_EQ(s1, s0);
        EXPECT_EQ(Count(b.after["board"], '@'), Count(b.before["board"], '@') - 1);
    } else if (a == "RockHit") {
        EXPECT_EQ(s1, s0);
        EXPECT_EQ(b.after["piece"]["type"], b.before["next"]["type"]) << "the announced piece comes";
    } else if (a == "Change") {
        EXPECT_EQ(s1, s0);
    }

    Blow f = FirstBlow(GetParam(), true);
    EXPECT_EQ(Settled(f.after["board"]), Settled(f.before["board"])) << "a frozen boss's blow does nothing";
    EXPECT_EQ(f.after["piece"], f.before["piece"]);
    EXPECT_EQ(f.after["boss"]["cutSkillTime"], 2);
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, AttackE2E, ::testing::Range(1, 12));
