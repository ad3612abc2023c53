// The four props on a level in play: bomb, freeze, slow and hammer.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "board/Block.h"
#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/TetrisBase.h"
#include "engine/log/Log.h"
#include "progress/RoleManaager.h"
#include "screens/MainUI.h"
#include "screens/UIManager.h"
#include "tests/e2e/Harness.h"

namespace {

constexpr int R = Defines::RowCount, C = Defines::ColCount;

class Props : public ::testing::Test {
protected:
    e2e::TempDir dir;
    std::unique_ptr<GameSession> session;
    RoleManaager* rm = nullptr;
    MapManager* map = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        eng::log::SetStderr(false);
        SessionConfig c;
        c.dataDir = dir.path();
        session = std::make_unique<GameSession>(c);
        session->Step();
        session->StartFromTitle();
        session->Step();
        rm = RoleManaager::Instance();
        map = MapManager::Instance();
        gm = GameManager::Instance();
        ASSERT_TRUE(rm && map && gm && gm->currentTetris);
        gm->PlayController(false);  // the board holds still while a prop works on it
    }
    void TearDown() override {
        session.reset();
        eng::log::SetStderr(true);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) session->Step();
    }
    Enemy* Boss() const { return EnemyManager::Instance()->GetFirstEnemy(); }
    BlockType At(int r, int c) const { return map->TypeAt(r, c); }
    std::string LastTip() const {
        auto tips = UIManager::Instance()->TipsOnScreen();
        return tips.empty() ? "" : tips.back();
    }
    /// The board's states, piece cells included, row by row.
    std::vector<std::vector<BlockType>> Snapshot() const {
        std::vector<std::vector<BlockType>> s(R, std::vector<BlockType>(C));
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) s[size_t(r)][size_t(c)] = At(r, c);
        return s;
    }
};

TEST_F(Props, BombClearsTheBottomThreeRowsAndDropsTheRestThreeRows) {
    // Rows 3..14 hold a pattern of blocks and rocks (the bottom three rows full of them).
    for (int r = 3; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (At(r, c) != BlockType::Model)
                map->ChangeType(r, c,
                                (r + c) % 3 == 0   ? BlockType::Obstacle
                                : (r * c) % 4 == 1 ? BlockType::Empty
                                                   : BlockType::Static);
    auto before = Snapshot();
    rm->Prop1->SetValue(2);
    rm->UseProp(1);
    EXPECT_EQ(rm->Prop1->Value(), 1);
    EXPECT_EQ(LastTip(), "使用成功");
    Steps(20);  // 30 cells at 0.01 s each
    auto after = Snapshot();
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            BlockType was = before[size_t(r)][size_t(c)];
            if (was == BlockType::Model) {
                EXPECT_EQ(after[size_t(r)][size_t(c)], BlockType::Model) << "piece cells stay";
                continue;
            }
            BlockType want = r < 3 ? was : before[size_t(r - 3)][size_t(c)];
            if (want == BlockType::Model) want = BlockType::Empty;
            EXPECT_EQ(after[size_t(r)][size_t(c)], want) << "cell " << r << "," << c;
        }
}

TEST_F(Props, TheBombsSweepLeavesThePieceDrawnWhereItLies) {
    // The piece resting on the floor, among the rows the bomb sweeps, with settled cells beside and
    // above it.
    gm->currentTetris->WipeMe();
    for (int r = 9; r < R; ++r)
        for (int c = 0; c < C; ++c) map->ChangeType(r, c, c < 4 ? BlockType::Static : BlockType::Empty);
    auto piece = MakeTetris(2);  // the square
    piece->Init();
    piece->rowIndex = 13;
    piece->colIndex = 4;
    piece->DrawMe();
    gm->currentTetris = std::move(piece);
    rm->Prop1->SetValue(1);
    rm->UseProp(1);
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        for (int r : {13, 14})
            for (int c : {4, 5}) ASSERT_EQ(At(r, c), BlockType::Model) << "step " << i << ", cell " << r << "," << c;
    }
    // The rows above dropped three, around the piece; the piece's own cells took nothing from above.
    EXPECT_EQ(At(12, 0), BlockType::Static);
    EXPECT_EQ(At(14, 3), BlockType::Static);
    EXPECT_EQ(At(14, 6), BlockType::Empty);
    // It still locks where it lies.
    gm->PlayController(true);
    Steps(61);
    for (int r : {13, 14})
        for (int c : {4, 5}) EXPECT_EQ(At(r, c), BlockType::Static);
}

TEST_F(Props, BombOnAnEmptyBottomIsStillSpent) {
    rm->Prop1->SetValue(1);
    rm->UseProp(1);
    EXPECT_EQ(rm->Prop1->Value(), 0);
    EXPECT_EQ(LastTip(), "使用成功");
}

TEST_F(Props, FreezeSkipsThreeBlowsPerUseAndUsesStack) {
    rm->Prop2->SetValue(2);
    rm->UseProp(2);
    rm->UseProp(2);
    EXPECT_EQ(Boss()->cutSkillTime, 6);
    EXPECT_EQ(rm->Prop2->Value(), 0);
    // A frozen blow changes nothing on the board and only counts down.
    for (int r = 12; r < R; ++r)
        for (int c = 0; c < C; ++c) map->ChangeType(r, c, BlockType::Static);
    auto before = Snapshot();
    Boss()->PlayAttack();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Boss()->cutSkillTime, 5);
}

TEST_F(Props, SlowWorksOncePerBoss) {
    rm->Prop3->SetValue(2);
    float interval = gm->FallInterval();
    rm->UseProp(3);
    EXPECT_FLOAT_EQ(gm->FallInterval(), interval * 2);
    EXPECT_TRUE(Boss()->slowFlag);
    EXPECT_EQ(rm->Prop3->Value(), 1);
    rm->UseProp(3);
    EXPECT_EQ(LastTip(), "当前怪物已被减速");
    EXPECT_EQ(rm->Prop3->Value(), 1);
    EXPECT_FLOAT_EQ(gm->FallInterval(), interval * 2);

    // The next level's boss can be slowed again, and the interval starts from downTime.
    EnemyManager::Instance()->OnDeleteAll();
    gm->OnReset();
    map->DeleteAll();
    Steps(100);
    gm->OnStartGame();
    Steps(2);
    EXPECT_FLOAT_EQ(gm->FallInterval(), rm->downTime());
    rm->UseProp(3);
    EXPECT_EQ(rm->Prop3->Value(), 0);
    EXPECT_TRUE(Boss()->slowFlag);
}

TEST_F(Props, HammerKnocksOutRocksOnlyAndRefusesWithoutOne) {
    rm->Prop4->SetValue(1);
    rm->UseProp(4);
    EXPECT_EQ(LastTip(), "当前无障碍物");
    EXPECT_EQ(rm->Prop4->Value(), 1);

    map->ChangeType(3, 2, BlockType::Obstacle);
    map->ChangeType(10, 7, BlockType::Obstacle);
    map->ChangeType(2, 2, BlockType::Static);
    map->ChangeType(9, 7, BlockType::Static);
    rm->UseProp(4);
    EXPECT_EQ(rm->Prop4->Value(), 0);
    EXPECT_EQ(LastTip(), "使用成功");
    Steps(3);
    EXPECT_EQ(At(3, 2), BlockType::Empty);
    EXPECT_EQ(At(10, 7), BlockType::Empty);
    EXPECT_EQ(At(2, 2), BlockType::Static) << "nothing drops into a knocked-out rock";
    EXPECT_EQ(At(9, 7), BlockType::Static);
}

TEST_F(Props, APropButtonWithStockUsesItOnceAfterThreeLevels) {
    // The HUD is shown again at every level start; its handlers must stay registered once.
    for (int level = 0; level < 2; ++level) {
        EnemyManager::Instance()->OnDeleteAll();
        gm->OnReset();
        map->DeleteAll();
        Steps(100);
        UIManager::Instance()->ShowUI<MainUI>("MainUI");
        gm->OnStartGame();
        Steps(2);
    }
    rm->Prop2->SetValue(2);
    session->world().input().QueueWidgetAction({eng::WidgetAction::Kind::Click, "MainUI/right/prop2", {}});
    Steps(1);
    EXPECT_EQ(rm->Prop2->Value(), 1);
    EXPECT_EQ(Boss()->cutSkillTime, 3);
}

}  // namespace
