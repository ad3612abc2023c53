// Line clearing with its rewards and soldiers, the victory wait, and the sword strike on the piece.
#include <algorithm>

#include "BoardTestWorld.h"
#include "battle/BaseObj.h"
#include "battle/Register.h"
#include "progress/GameConfig.h"
#include "progress/Register.h"
#include "progress/RoleManaager.h"

namespace {
using Rows = std::vector<std::string>;

class Clearing : public BoardTestWorld {
protected:
    RoleManaager* role = nullptr;

    void SetUp() override {
        BoardTestWorld::SetUp();
        RegisterProgressComponents();
        RegisterBattleComponents();
        role = MakeProgress();
        map->InitMap();
    }

    void PaintAll(const Rows& rows) {
        for (int r = 0; r < 15; ++r) Paint(r, rows[size_t(r)]);
    }

    /// The soldiers standing in the world, left to right.
    std::vector<eng::GameObject*> Soldiers() const {
        std::vector<eng::GameObject*> out;
        for (auto* o : w.Roots())
            if (o->Name() == "Knight_1" && !o->IsDestroyed()) out.push_back(o);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Position().x < b->Position().x; });
        return out;
    }

    std::vector<eng::GameObject*> Named(const std::string& name) const {
        std::vector<eng::GameObject*> out;
        for (auto* o : w.Roots())
            if (o->Name() == name) out.push_back(o);
        return out;
    }
};
}  // namespace

TEST_F(Clearing, ABottomRowSendsTenSoldiersFromItsCellsAndEverythingAboveComesDown) {
    Rows before = Empty();
    before[0] = "#.........";  // nothing comes down into the top row
    before[12] = "..o.......";
    before[13] = "#.#.....##";
    before[14] = "##########";
    PaintAll(before);
    std::vector<eng::Vec3> cells;
    for (int c = 0; c < 10; ++c) cells.push_back(map->GetBlockPos(14, c));

    EXPECT_TRUE(game->CheckDelete());
    Rows after = Empty();
    after[1] = "#.........";
    after[13] = "..o.......";
    after[14] = "#.#.....##";
    EXPECT_EQ(Board(), after);
    EXPECT_EQ(role->Score->Value(), 10);
    EXPECT_EQ(role->sumGold, 1);
    EXPECT_EQ(game->SoldierCount(), 10u);
    auto soldiers = Soldiers();
    ASSERT_EQ(soldiers.size(), 10u);
    for (int c = 0; c < 10; ++c) {
        EXPECT_NEAR(soldiers[size_t(c)]->Position().x, cells[size_t(c)].x, 1e-5) << c;
        EXPECT_NEAR(soldiers[size_t(c)]->Position().y, cells[size_t(c)].y, 1e-5) << c;
    }
}

TEST_F(Clearing, TheCellsAboveAClearedRowBringTheirKindsDown) {
    for (int c = 0; c < 10; ++c) map->ChangeType(14, c, BlockType::Static, 1);
    map->ChangeType(13, 0, BlockType::Static, 4);
    map->ChangeType(13, 5, BlockType::Static, 6);
    EXPECT_TRUE(game->CheckDelete());
    EXPECT_EQ(map->KindAt(14, 0), 4);
    EXPECT_EQ(map->KindAt(14, 5), 6);
    EXPECT_EQ(map->KindAt(14, 1), kNoKind);
    EXPECT_EQ(map->KindAt(13, 0), kNoKind);
    EXPECT_EQ(map->blockArr[14][5]->mark->sprite->path, "Board/mark_6");
}

TEST_F(Clearing, SeparateFullRowsGoTogetherAndScoreAsOneLock) {
    Rows before = Empty();
    before[10] = "....#.....";
    before[11] = "...#......";
    before[12] = "##########";
    before[13] = "#........#";
    before[14] = "##########";
    PaintAll(before);
    EXPECT_TRUE(game->CheckDelete());
    Rows after = Empty();
    after[12] = "....#.....";
    after[13] = "...#......";
    after[14] = "#........#";
    EXPECT_EQ(Board(), after);
    EXPECT_EQ(role->Score->Value(), 30);  // two rows at once, not twice one row
    EXPECT_EQ(role->sumGold, 3);
    EXPECT_EQ(game->SoldierCount(), 20u);
}

TEST_F(Clearing, ClearedRowsLightUpAndWhatLayAboveFallsIntoPlaceInThePictureOnly) {
    Rows before = Empty();
    before[10] = "....#.....";
    before[11] = "...#......";
    before[12] = "##########";
    before[13] = "#........#";
    before[14] = "##########";
    PaintAll(before);
    const eng::Vec3 home = map->blockArr[14][0]->gameObject().LocalPosition();
    ASSERT_TRUE(game->CheckDelete());
    const float row = Defines::Offset * 0.62f;  // one row, in world units
    auto offset = [&](int r, int c) { return map->blockArr[size_t(r)][size_t(c)]->sp->offset; };
    // Each settled cell is drawn where its block was, the rows it fell above its place.
    EXPECT_NEAR(offset(14, 0).y, row, 1e-4);
    EXPECT_NEAR(offset(12, 4).y, 2 * row, 1e-4);
    EXPECT_EQ(offset(14, 5), (eng::Vec2{0, 0}));  // an empty cell stays put
    EXPECT_EQ(map->blockArr[14][0]->gameObject().LocalPosition(), home);
    eng::GameObject* fx = w.Find("BoardFx");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->Children().size(), 20u);  // the cleared cells' pictures, lit
    Steps(8);
    map->ChangeType(14, 0, BlockType::Obstacle);  // a rock landing mid-fall kills the cell's own tweens
    Steps(6);
    EXPECT_EQ(offset(14, 0), (eng::Vec2{0, 0}));  // home within a quarter of a second
    EXPECT_EQ(offset(12, 4), (eng::Vec2{0, 0}));
    Steps(10);
    EXPECT_TRUE(fx->Children().empty());  // and the lit pictures gone within 0.4 s
}

TEST_F(Clearing, RewardsByRowsClearedAtOnce) {
    struct Case {
        int rows, score, gold;
    };
    for (Case c : {Case{1, 10, 1}, Case{2, 30, 3}, Case{3, 60, 6}, Case{4, 100, 10}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.rows);
        map->InitMap();
        role->Score->SetValue(7);
        role->sumGold = 2;
        size_t soldiers = game->SoldierCount();
        for (int r = 14; r > 14 - c.rows; --r) Paint(r, "##########");
        EXPECT_TRUE(game->CheckDelete());
        EXPECT_EQ(role->Score->Value(), 7 + c.score);
        EXPECT_EQ(role->sumGold, 2 + c.gold);
        EXPECT_EQ(game->SoldierCount() - soldiers, size_t(10 * c.rows));
        EXPECT_EQ(Board(), Empty());
    }
}

TEST_F(Clearing, ARowWithARockOrAGapIsNotFull) {
    Rows before = Empty();
    before[13] = "#########.";
    before[14] = "#########o";
    PaintAll(before);
    int scoreObserved = 0;
    role->Score->delegateMethod.Add({this, "observer"}, [&](int) { ++scoreObserved; });
    EXPECT_FALSE(game->CheckDelete());
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(role->Score->Value(), 0);
    EXPECT_EQ(scoreObserved, 0);
    EXPECT_EQ(game->SoldierCount(), 0u);
}

TEST_F(Clearing, VictoryWaitsForTheLastSoldierHoweverItLeaves) {
    Paint(14, "##########");
    ASSERT_TRUE(game->CheckDelete());
    auto soldiers = Soldiers();
    ASSERT_EQ(soldiers.size(), 10u);

    // A hit while the boss lives only takes the soldier off the list.
    game->RemoveSoldier(soldiers[0]);
    EXPECT_EQ(game->SoldierCount(), 9u);
    EXPECT_FALSE(game->CheckWinPending());

    game->tryWin();  // the boss fell with soldiers still running
    EXPECT_TRUE(game->CheckWinPending());
    game->RemoveSoldier(w.CreateObject("stranger"));  // not one of ours: ignored
    EXPECT_EQ(game->SoldierCount(), 9u);
    for (size_t i = 1; i < 9; ++i) game->RemoveSoldier(soldiers[i]);
    EXPECT_TRUE(game->CheckWinPending());
    // The last one runs off the screen instead of reaching the boss: that opens the victory too.
    soldiers[9]->GetComponent<BaseObj>()->OnBecameInvisible();
    EXPECT_EQ(game->SoldierCount(), 0u);
    EXPECT_FALSE(game->CheckWinPending());
    game->RemoveSoldier(soldiers[9]);  // a late second removal changes nothing
    EXPECT_FALSE(game->CheckWinPending());

    game->tryWin();  // nobody in flight: at once, nothing left pending
    EXPECT_FALSE(game->CheckWinPending());
}

TEST_F(Clearing, SoldiersDestroyedWithoutLeavingTheListDoNotHoldTheVictory) {
    Paint(14, "##########");
    ASSERT_TRUE(game->CheckDelete());
    for (auto* s : Soldiers()) w.Destroy(s);
    Steps(1);
    game->tryWin();
    EXPECT_FALSE(game->CheckWinPending());
    EXPECT_EQ(game->SoldierCount(), 0u);
}

TEST_F(Clearing, TheSwordTakesCellsButLeavesThePieceItsLast) {
    Steps(1);
    TetrisBase* t = Place(2, 5, 4);  // a square of four cells
    for (int strike = 1; strike <= 5; ++strike) {
        t->WipeFrame();  // as the boss's blow does around every attack
        game->DeleRandomBlockByTetris();
        t->DrawFrame();
        EXPECT_EQ(t->CellCount(), std::max(4 - strike, 1)) << strike;
        EXPECT_EQ(Count(Board(), '@'), t->CellCount()) << strike;
        EXPECT_EQ(Count(Marks(), '*'), t->CellCount()) << strike;
    }
    // Every strike shows its hit, also the ones that find a single cell; the last on that cell.
    auto hits = Named("hit");
    ASSERT_EQ(hits.size(), 5u);
    int i = 0, j = 0;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            if (t->blockArr[size_t(a)][size_t(b)] == BlockType::Model) i = a, j = b;
    eng::Vec3 cell = map->GetBlockPos(5 + i, 4 + j);
    EXPECT_NEAR(hits.back()->Position().x, cell.x, 1e-5);
    EXPECT_NEAR(hits.back()->Position().y, cell.y, 1e-5);

    // The one-cell piece still drops onto the floor and locks there.
    game->onFastDown();
    EXPECT_EQ(t->rowIndex + i, 14);
    map->SetStatic(*t);
    EXPECT_EQ(Count(Board(), '#'), 1);
}

TEST_F(Clearing, APieceWithNoCellsNeitherProbesForEverNorFalls) {
    Tetris_T empty;
    empty.Init();
    for (auto& row : empty.blockArr) std::fill(row.begin(), row.end(), BlockType::Empty);
    empty.DrawFrame();
    EXPECT_FALSE(empty.IsCanMove(Direction::Down));
    EXPECT_EQ(Marks(), Empty());
}
