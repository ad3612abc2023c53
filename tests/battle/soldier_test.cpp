// Soldiers: from a cleared row down to the ground, along it to the boss, and off the soldier list.
#include <algorithm>

#include "battle/BaseObj.h"
#include "battle_world.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"

using namespace battle_test;

namespace {

class SoldierTest : public BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        eng::InstallEngineSystems(w);
        auto* cam = w.CreateObject("Main Camera")->AddComponent<eng::Camera>();
        cam->orthographicSize = 9;
        eng::GameObject* ground = w.CreateObject("Ground");
        ground->SetTag("ground");
        ground->SetPosition({0, -4.9f, 0});  // its top is the ground line, y = -4.6
        ground->AddComponent<eng::BoxCollider2D>()->size = {12, 0.6f};
    }
    // Clears the bottom row: ten soldiers where its cells were, on the game's soldier list.
    std::vector<BaseObj*> SendRow() {
        SetRows(R - 1, {"##########"});
        EXPECT_TRUE(gm->CheckDelete());
        auto all = w.FindObjectsOfType<BaseObj>();
        return std::vector<BaseObj*>(all.end() - C, all.end());
    }
};

TEST_F(SoldierTest, ARowOfSoldiersFallsRunsAndStrikesTheBoss) {
    Enemy* boss = Boss(AttackType::None, 1000, 500);
    auto soldiers = SendRow();
    ASSERT_EQ(gm->SoldierCount(), 10u);
    size_t mark = SoundMark();
    for (int i = 0; i < 600 && gm->SoldierCount() > 0; ++i) w.Step();
    EXPECT_EQ(gm->SoldierCount(), 0u);
    EXPECT_EQ(boss->CurHp, 500 - 10 * 10);  // level 1 deals 10
    auto sounds = SoundsSince(mark);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pop"), 10);
    Steps(60);  // each goes once its hit sound has played
    EXPECT_TRUE(w.FindObjectsOfType<BaseObj>().empty());
}

TEST_F(SoldierTest, ASoldierTurnsTowardsTheBossFromEitherSide) {
    Enemy* boss = Boss();
    float bossX = boss->gameObject().Position().x;
    for (float x : {bossX - 2.0f, bossX + 1.15f}) {
        eng::GameObject* obj = SimpleFactory::CreateModel("Knight_1", nullptr, {x, -3.5f, 0});
        auto* soldier = obj->GetComponent<BaseObj>();
        for (int i = 0; i < 120 && !soldier->isGround; ++i) w.Step();
        ASSERT_TRUE(soldier->isGround);
        EXPECT_EQ(soldier->ani->CurrentState(), "run");
        float from = obj->Position().x;
        Steps(3);  // 0.1 units at 2 units per second, short of the boss's body
        float moved = obj->Position().x - from;
        if (x < bossX) {
            EXPECT_FALSE(soldier->IsRight());
            EXPECT_NEAR(moved, 0.1f, 0.01f);
        } else {
            EXPECT_TRUE(soldier->IsRight());
            EXPECT_NEAR(moved, -0.1f, 0.01f);
        }
        w.Destroy(obj);
        w.Step();
    }
}

// Struck in mid-air, before any ground: the damage is that of the soldier level at that moment.
TEST_F(SoldierTest, DamageFollowsTheSoldierLevelAtTheMomentOfTheHit) {
    Enemy* boss = Boss(AttackType::None, 1000, 500);
    auto soldiers = SendRow();
    w.Step();
    role->SoldierLv = 5;  // 48 per soldier
    BaseObj* s = soldiers[0];
    ASSERT_FALSE(s->isGround);
    s->OnCollisionEnter({&boss->gameObject()});
    s->OnCollisionEnter({&boss->gameObject()});  // a second contact of the same body strikes no more
    EXPECT_EQ(boss->CurHp, 500 - 48);
    EXPECT_EQ(gm->SoldierCount(), 9u);
    EXPECT_EQ(Effects("hit").size(), 1u);
}

TEST_F(SoldierTest, ASoldierTouchingADeadBossStillLeaves) {
    Enemy* boss = Boss(AttackType::None, 1000, 100);
    auto soldiers = SendRow();
    boss->GetHit(100);
    ASSERT_EQ(boss->enemyType, EnemyType::die);
    eng::Ref<eng::GameObject> obj(&soldiers[0]->gameObject());
    soldiers[0]->OnCollisionEnter({&boss->gameObject()});
    EXPECT_EQ(boss->CurHp, 0);
    EXPECT_EQ(gm->SoldierCount(), 9u);
    Steps(60);
    EXPECT_EQ(obj.Get(), nullptr);
}

TEST_F(SoldierTest, ASoldierLeavingTheViewLeavesTheListAndCanOpenThePendingVictory) {
    Boss();
    auto soldiers = SendRow();
    w.Step();
    auto away = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) soldiers[i]->gameObject().SetPosition({0, 40, 0});
        w.Step();
    };
    away(0, 3);  // the boss is alive: they just leave the list
    EXPECT_EQ(gm->SoldierCount(), 7u);
    EXPECT_FALSE(gm->CheckWinPending());

    gm->tryWin();  // as the board teardown after the boss's death ends
    EXPECT_TRUE(gm->CheckWinPending());
    away(3, 9);
    EXPECT_EQ(gm->SoldierCount(), 1u);
    EXPECT_TRUE(gm->CheckWinPending());
    away(9, 10);
    EXPECT_EQ(gm->SoldierCount(), 0u);
    EXPECT_FALSE(gm->CheckWinPending());  // the victory has opened
    EXPECT_TRUE(w.FindObjectsOfType<BaseObj>().empty());
}

}  // namespace
