// The boss: its definition, charge, hits, death, freeze and the manager's questions.
#include <nlohmann/json.hpp>

#include "battle/BaseObj.h"
#include "battle_world.h"
#include "engine/anim/Animator.h"
#include "framework/EventMgr.h"

using namespace battle_test;

namespace {

// Reads as the import writes it, and as older hand-written definitions did.
TEST(EnemyDataTest, ReadsNamesOrNumbersAndKeepsDefaultsForWrongKinds) {
    // The award list mixes both forms: a name, the number 2 that reads as SlowSpeed, and an
    // unknown name. The unknown one becomes None and keeps its slot, so the list stays three long.
    auto d = EnemyData::FromJson(nlohmann::json::parse(R"({
        "Hp": 600, "Power": 12.5, "attackType": "RowRock", "Name": "Boss_Lich", "ChineseName": "巫妖王",
        "awardTypeArr": ["LevelUp", 2, "Nonsense"], "Des": "d", "Bgm": "login"})"));
    EXPECT_EQ(d.Hp, 600);
    EXPECT_FLOAT_EQ(d.Power, 12.5f);
    EXPECT_EQ(d.attackType, AttackType::RowRock);
    EXPECT_EQ(d.Name, "Boss_Lich");
    EXPECT_EQ(d.ChineseName, "巫妖王");
    EXPECT_EQ(d.awardTypeArr, (std::vector<AwardType>{AwardType::LevelUp, AwardType::SlowSpeed, AwardType::None}));
    EXPECT_EQ(d.Bgm, "login");

    // 11 is still a valid attack, while 12 lies past the end and falls back to None instead of
    // being cast to a value no switch handles.
    EXPECT_EQ(EnemyData::FromJson(nlohmann::json::parse(R"({"attackType": 11})")).attackType, AttackType::FallStone);
    EXPECT_EQ(EnemyData::FromJson(nlohmann::json::parse(R"({"attackType": 12})")).attackType, AttackType::None);
    // Values of the wrong kind are neither converted nor fatal. The text "600" does not become
    // 600, and a null Bgm still gives the default tune.
    auto wrong = EnemyData::FromJson(nlohmann::json::parse(R"({"Hp": "600", "Name": 3, "Bgm": null})"));
    EXPECT_EQ(wrong.Hp, 0);
    EXPECT_EQ(wrong.Name, "");
    EXPECT_EQ(wrong.Bgm, "bgm2");
}

// Guards the data rather than the code: it loads the shipped JSON and checks that each boss can be
// built from it.
TEST(EnemyDataTest, EveryShippedDefinitionHasItsTemplate) {
    eng::World w;
    eng::Resources res(VELKARO_ASSET_DIR);
    auto defs = res.LoadAllJson("Data/enemyData");
    // The exact count makes a definition that fails to load show up here. It must be changed
    // whenever a definition is added or removed.
    ASSERT_EQ(defs.size(), 11u);
    for (auto& j : defs) {
        // An attack number out of range reads as None, so a None here points to a bad or missing
        // entry in the data.
        EnemyData d = EnemyData::FromJson(*j);
        EXPECT_NE(d.attackType, AttackType::None) << d.Name;
        EXPECT_TRUE(res.Resolve("Model/" + d.Name, {".json"})) << d.Name;
    }
}

class EnemyTest : public BattleWorld {};

// Each cycle takes a tenth of Power off the charge time, and a tenth of Power is the floor. With
// Power 10, cycle 1 gives 9 s and cycle 9 gives 1 s; cycle 14 would come out at -4 s and is held
// at 1 s.
TEST_F(EnemyTest, ChargeTimeShrinksWithTheCycleDownToATenth) {
    struct Case {
        int cycle;
        float power, seconds;
    } cases[] = {{1, 10, 9}, {2, 10, 8}, {8, 10, 2}, {9, 10, 1}, {14, 10, 1}};
    for (const Case& c : cases) {
        role->Pericycle->SetValue(c.cycle);
        Enemy* boss = Boss(AttackType::None, c.power);
        EXPECT_FLOAT_EQ(boss->MaxPower(), c.seconds) << "cycle " << c.cycle;
        int frames = 1;  // the creation step already charged once
        // The longest case needs about 540 frames, so the cap of 2000 only ends the loop when a
        // boss never attacks.
        while (boss->enemyType != EnemyType::attack && frames < 2000) {
            w.Step();
            ++frames;
        }
        // Summing float steps may reach the full charge a frame early or late, hence a tolerance
        // of one and a half frames.
        EXPECT_NEAR(frames * eng::World::kStep, c.seconds, 1.5 * eng::World::kStep) << "cycle " << c.cycle;
        // The old boss is removed and the world stepped before the next case, so that each boss is
        // measured alone.
        em->OnDeleteAll();
        w.Step();
    }
}

// The definition's 500 is multiplied by cycle 3. Current and maximum are scaled together, so the
// boss starts at full health.
TEST_F(EnemyTest, HitPointsScaleWithTheCycle) {
    role->Pericycle->SetValue(3);
    Enemy* boss = Boss(AttackType::None, 1000, 500);
    EXPECT_EQ(boss->CurHp, 1500);
    EXPECT_EQ(boss->MaxHp, 1500);
}

// A hit during an attack costs hit points but leaves the attack state and its animation alone.
// Only a lethal hit breaks in, and damage beyond what is left stops at 0.
TEST_F(EnemyTest, HitsLowerHitPointsAndAnAttackIsNotInterrupted) {
    struct Case {
        const char* what;
        int hit;
        bool attacking;
        int hp;
        EnemyType state;
    } cases[] = {
        {"small hit", 30, false, 70, EnemyType::hit},
        {"equal hit kills", 100, false, 0, EnemyType::die},
        {"larger hit clamps", 250, false, 0, EnemyType::die},
        {"hit while attacking", 30, true, 70, EnemyType::attack},
        {"lethal hit while attacking", 100, true, 0, EnemyType::die},
    };
    for (const Case& c : cases) {
        // Power 1000 means 900 s of charge in cycle 1, so no boss reaches an attack by itself
        // during the test.
        Enemy* boss = Boss(AttackType::None, 1000, 100);
        if (c.attacking) boss->ChangeType(EnemyType::attack);
        boss->GetHit(c.hit);
        EXPECT_EQ(boss->CurHp, c.hp) << c.what;
        EXPECT_EQ(boss->enemyType, c.state) << c.what;
        // The hit state plays the animation named "hurt"; the other two states share their
        // animation's name.
        EXPECT_EQ(boss->ani->CurrentState(), c.state == EnemyType::hit   ? "hurt"
                                             : c.state == EnemyType::die ? "die"
                                                                         : "attack")
            << c.what;
        em->OnDeleteAll();
        w.Step();
    }
}

TEST_F(EnemyTest, DeathStopsTheLevelAndTearsTheBoardDownOnce) {
    Enemy* boss = Boss(AttackType::None, 1000, 100);
    // Installs the input hooks first, since finding onLeft empty after the kill proves nothing
    // unless it was set before.
    gm->AddEvents();
    boss->GetHit(100);
    EXPECT_FALSE(boss->IsRoutineRunning("UpdatePower"));
    EXPECT_FALSE(bool(EventMgr::onLeft));  // the game flow dropped its input hooks
    boss->GetHit(100);                     // dead: ignored
    EXPECT_EQ(boss->CurHp, 0);
    // The teardown takes 150 times 0.01 s, or 1.5 s, which is 90 frames; 95 leaves a few to spare.
    Steps(95);  // 150 cells at 0.01 s
    EXPECT_FALSE(map->HasBoard());
    EXPECT_EQ(boss->enemyType, EnemyType::die);
    EXPECT_EQ(boss->ani->CurrentState(), "die");
}

TEST_F(EnemyTest, ASecondHitRestartsTheHurtAnimation) {
    Enemy* boss = Boss(AttackType::None, 1000, 100);
    boss->GetHit(1);
    Steps(10);
    EXPECT_GT(boss->ani->StateTime(), 0.1f);
    boss->GetHit(1);
    // No step lies between the hit and this check: the hit itself must rewind the animation,
    // although "hurt" is already playing.
    EXPECT_FLOAT_EQ(boss->ani->StateTime(), 0);
    EXPECT_FLOAT_EQ(boss->hitTime, 0.3f);
    // 17 frames are 0.283 s, just short of the 0.3 s hurt time, and two more make 0.317 s. Frame
    // 18 is left out because rounding would decide it.
    Steps(17);
    EXPECT_EQ(boss->enemyType, EnemyType::hit);
    Steps(2);
    EXPECT_EQ(boss->enemyType, EnemyType::idle);
}

TEST_F(EnemyTest, PauseKeepsTheChargeAndResumesWhereItStopped) {
    Enemy* boss = Boss(AttackType::None, 10);  // 9 s in cycle 1
    while (boss->curPower < 0.4f * boss->MaxPower()) w.Step();
    float at = boss->curPower;
    boss->enemyController(false);
    EXPECT_FALSE(boss->IsPlaying());
    // Two seconds of paused stepping, during which the charge must not move at all.
    Steps(120);
    EXPECT_FLOAT_EQ(boss->curPower, at);
    boss->enemyController(true);
    // A second routine would add its own step at once and then charge the boss at double speed;
    // the next two checks would both catch that.
    boss->enemyController(true);                                     // one routine, however often it is asked
    EXPECT_FLOAT_EQ(boss->curPower, at + float(eng::World::kStep));  // its first step runs at once
    w.Step();
    EXPECT_FLOAT_EQ(boss->curPower, at + 2 * float(eng::World::kStep));
}

// The whole loop through the boss template: charge, attack animation, the blow event, back to idle.
TEST_F(EnemyTest, FreezeSkipsTheNextThreeBlowsAndTheFourthActs) {
    // Power 0.2 gives 0.18 s of charge in cycle 1, so four full rounds fit well inside the 360
    // frames allowed below.
    Enemy* boss = Boss(AttackType::RowRock, 0.2f);
    boss->cutSkillTime = 3;
    int attacks = 0;
    EnemyType last = boss->enemyType;
    std::vector<std::string> bottomAfter;
    for (int i = 0; i < 60 * 6 && attacks < 4; ++i) {
        w.Step();
        // The change from attack back to idle marks the end of a blow, stopped or not. The bottom
        // row is read in that same step, before another blow can alter it.
        if (last == EnemyType::attack && boss->enemyType == EnemyType::idle) {
            ++attacks;
            bottomAfter.push_back(Rows()[R - 1]);
        }
        last = boss->enemyType;
    }
    ASSERT_EQ(attacks, 4);
    EXPECT_EQ(bottomAfter, (std::vector<std::string>{"..........", "..........", "..........", "oooooooooo"}));
    EXPECT_EQ(boss->cutSkillTime, 0);
    // The step that returns the boss to idle also charges it once, so the value is one step and
    // not zero.
    EXPECT_FLOAT_EQ(boss->curPower, 0.0f + float(eng::World::kStep));  // charging again from zero
}

TEST_F(EnemyTest, TheNoneBlowOnlyRedrawsTheOutline) {
    Enemy* boss = Boss(AttackType::None);
    SetRows(12, {"..........", "#.........", "##..o....#"});
    TetrisBase* t = Piece({"XX", "XX"}, 0, 4);
    // The square falls down columns 4 and 5 until the rock at row 14, column 4 stops it, so it
    // would land in rows 12 and 13.
    const std::vector<Cell> outline{{12, 4}, {12, 5}, {13, 4}, {13, 5}};
    EXPECT_EQ(Outline(), outline);
    // The outline is wiped so that its return can only come from the blow. PlayAttack is called
    // directly, without charge or animation.
    t->WipeFrame();
    auto before = Rows();
    size_t mark = SoundMark();
    boss->PlayAttack();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Outline(), outline);
    EXPECT_TRUE(SoundsSince(mark).empty());
}

// A lost level stops the boss; soldiers still running must not start a victory behind the defeat.
TEST_F(EnemyTest, HitsOnTheBossOfALostLevelAreIgnored) {
    Enemy* boss = Boss(AttackType::None, 10, 100);
    em->Stop();
    EXPECT_FALSE(boss->IsRoutineRunning("UpdatePower"));
    EXPECT_EQ(boss->enemyType, EnemyType::idle);
    // 500 damage against 100 hit points would kill a boss that still listened.
    boss->GetHit(500);
    EXPECT_EQ(boss->CurHp, 100);
    EXPECT_EQ(boss->enemyType, EnemyType::idle);
    // Two seconds is longer than the 1.5 s teardown, so a victory started by mistake would have
    // cleared the board by now.
    Steps(120);
    EXPECT_TRUE(map->HasBoard());
}

TEST_F(EnemyTest, ManagerPicksTheEarliestOfEquallyNearEnemiesAndForgetsDestroyedOnes) {
    Enemy* a = Boss();
    Enemy* b = Boss();
    a->gameObject().SetPosition({2, 0, 0});
    b->gameObject().SetPosition({-2, 0, 0});
    auto* soldier = w.CreateObject("soldier")->AddComponent<BaseObj>();
    soldier->gameObject().SetPosition({0, 1, 0});
    // From x = 0 both bosses are equally far, and the one created first wins. At x = -0.1 the gaps
    // along x are 2.1 and 1.9, so b is nearer.
    EXPECT_EQ(em->GetMinDistanceEnemy(*soldier), a);
    soldier->gameObject().SetPosition({-0.1f, 1, 0});
    EXPECT_EQ(em->GetMinDistanceEnemy(*soldier), b);

    EXPECT_EQ(em->GetFirstEnemy(), a);
    w.Destroy(&a->gameObject());
    w.Step();
    // The first enemy is not replaced by the next: with a gone the answer is null although b
    // lives, while the distance search skips a and finds b. Callers must handle the null.
    EXPECT_EQ(em->GetFirstEnemy(), nullptr);
    EXPECT_EQ(em->GetMinDistanceEnemy(*soldier), b);
    em->OnDeleteAll();
    w.Step();
    EXPECT_TRUE(em->enemyList.empty());
    EXPECT_EQ(em->GetFirstEnemy(), nullptr);
    em->Stop();  // nothing listed: nothing to do
}

}  // namespace
