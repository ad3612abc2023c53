// The boss's blows on the board, run as the attack animation's blow event runs them.
#include <algorithm>

#include "battle/FallStone.h"
#include "battle/FireBullet.h"
#include "battle_world.h"

using namespace battle_test;

namespace {

// The board is compared as text, row 0 at the top and row 14 at the bottom: '#' is a settled cell,
// 'o' a rock, '@' a cell of the falling piece and '.' an empty one.
class AttackTest : public BattleWorld {
protected:
    Enemy* boss = nullptr;
    // A boss of that kind, far from charging, so only the blows under test happen.
    void Blow(AttackType type) {
        // The boss is made at the first blow and kept; later blows in the same test just switch
        // its attack type.
        if (!boss) boss = Boss(type);
        boss->attackType = type;
        boss->PlayAttack();
    }
    // Lists the cells from the bottom corner upwards, one column and one row at a time: from the
    // left, (14,0), (13,1) and so on to (5,9). The order matters, as the tests compare it with the
    // order of the effects.
    std::vector<Cell> Diagonal(bool fromRight) const {
        std::vector<Cell> out;
        for (int k = 0; k < C; ++k) out.emplace_back(R - 1 - k, fromRight ? C - 1 - k : k);
        return out;
    }
    int Count(char g) const {
        int n = 0;
        for (auto& row : Rows()) n += int(std::count(row.begin(), row.end(), g));
        return n;
    }
};

// The three bottom rows look alike, with a rock in column 2 and the piece in column 5, so
// whichever row is drawn must become "..o..@....". Its other eight cells are the ones that get an
// effect.
TEST_F(AttackTest, DeleteOneEmptiesTheSettledCellsOfOneBottomRowOnly) {
    SetRows(12, {"##o##.####", "##o##.####", "##o##.####"});
    Piece({"X", "X", "X", "X"}, 11, 5);
    size_t mark = SoundMark();
    Blow(AttackType::DeleteOne);
    auto rows = Rows();
    // Stays -1 until a struck row is found, which also exposes a second one.
    int struck = -1;
    for (int r = 12; r < R; ++r) {
        if (rows[size_t(r)] == "..o..@....") {
            EXPECT_EQ(struck, -1) << "two rows struck";
            struck = r;
        } else {
            EXPECT_EQ(rows[size_t(r)], "##o##@####") << r;
        }
    }
    ASSERT_NE(struck, -1);
    std::vector<Cell> expected;
    for (int c : {0, 1, 3, 4, 6, 7, 8, 9}) expected.emplace_back(struck, c);
    EXPECT_EQ(Effects("hit"), expected);
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"qubodup-megaswosh2"}));

    SetRows(12, {"..o.......", "..o.......", "..o......."});
    Blow(AttackType::DeleteOne);  // nothing settled left: nothing struck, no effect
    // No frame has run since the first blow, so its eight effects are still there and the count
    // must not have grown.
    EXPECT_EQ(Effects("hit").size(), expected.size());
}

// The effect marks the middle of the piece's matrix. For the 3 x 3 one at row 5, column 2, that is
// (6,3). For the 4 x 4 one at row 13, column 3, it would be (15,5), one row too low, and is held
// at row 14.
TEST_F(AttackTest, RockHitReplacesThePieceWithTheAnnouncedOne) {
    SetRows(14, {"####..####"});
    TetrisBase* old = Piece({".X.", "XXX", "..."}, 5, 2);
    (void)old;
    // Read before the blow, which uses up the announced type.
    int next = gm->NextType();
    size_t mark = SoundMark();
    Blow(AttackType::RockHit);
    // Fetched again, since the blow puts a new object in place of the old piece.
    TetrisBase* now = gm->currentTetris.get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->TypeNumber(), next);
    EXPECT_EQ(now->rowIndex, 0);
    EXPECT_EQ(Rows()[5], "..........");
    EXPECT_EQ(Rows()[6], "..........");
    EXPECT_EQ(Count('@'), now->CellCount());
    EXPECT_EQ(Rows()[14], "####..####");
    EXPECT_EQ(Effects("hit"), (std::vector<Cell>{{6, 3}}));
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"explodemini"}));
    EXPECT_FALSE(Outline().empty());  // the new piece's outline

    // An I lying on the bottom row: its matrix middle is below the board, the effect stays on it.
    Piece({"....", "XXXX", "....", "...."}, 13, 3);
    Blow(AttackType::RockHit);
    EXPECT_EQ(Effects("hit").back(), (Cell{14, 5}));
}

// With no piece to hit, the blow also leaves out its sound and effect and brings in no new piece.
TEST_F(AttackTest, RockHitWithoutAPieceDoesNothing) {
    SetRows(14, {"####..####"});
    gm->currentTetris.reset();
    auto before = Rows();
    size_t mark = SoundMark();
    Blow(AttackType::RockHit);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(gm->currentTetris, nullptr);
    EXPECT_TRUE(SoundsSince(mark).empty());
    EXPECT_TRUE(Effects("hit").empty());
}

// The lower half starts at row 7, as 15 / 2 rounds down, and so has eight rows of ten cells. The
// piece lies across its first two rows, where a careless draw would soon hit it.
TEST_F(AttackTest, ThrowPutsOneRockInTheLowerHalfAndNeverOnThePiece) {
    SetRows(12, {"#.#.#.#.#.", "o.........", "##########"});
    Piece({"XXXX", "XXXX"}, 7, 3);  // eight of the eighty cells it may draw
    auto piece = [&] {
        std::vector<Cell> out;
        auto rows = Rows();
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c)
                if (rows[size_t(r)][size_t(c)] == '@') out.emplace_back(r, c);
        return out;
    };
    // The piece's cells are taken once, before the first throw, and compared after each one.
    auto cells = piece();
    ASSERT_EQ(cells.size(), 8u);
    auto upperHalf = [&] {
        auto rows = Rows();
        return std::vector<std::string>(rows.begin(), rows.begin() + R / 2);
    };
    auto top = upperHalf();
    int rocks = Count('o');
    const int rocksBefore = rocks;
    for (int i = 0; i < 120; ++i) {
        size_t mark = SoundMark();
        Blow(AttackType::Throw);
        ASSERT_EQ(piece(), cells) << "throw " << i;
        int now = Count('o');
        ASSERT_LE(now, rocks + 1);  // one cell, which may already have been a rock
        rocks = now;
        ASSERT_EQ(SoundsSince(mark), (std::vector<std::string>{"fast_simple_chop"}));
    }
    EXPECT_EQ(upperHalf(), top);
    // Without the piece's eight cells, 72 can take a rock and one already holds it, so at most 71
    // can be added. Throws repeat cells, hence the looser bound.
    EXPECT_GT(rocks, rocksBefore + 40);
}

// The corner is drawn at random, so the blow is repeated on a fresh board and each corner must
// turn up at least once in eight runs.
TEST_F(AttackTest, RandomFireBurnsOneDiagonalFromABottomCorner) {
    bool seen[2] = {false, false};
    for (int run = 0; run < 8; ++run) {
        for (int r = 5; r < R; ++r) SetRows(r, {"##########"});
        // The rock at (12,2) lies on the left diagonal, two up and two across, and must survive
        // when that one burns.
        SetRows(12, {"##o#######"});
        size_t mark = SoundMark();
        Blow(AttackType::RandomFire);
        auto booms = Effects("boom");
        ASSERT_EQ(booms.size(), size_t(C));
        // The effects start at the corner, so the first one tells which diagonal was drawn.
        bool fromRight = booms.front() == Cell{R - 1, C - 1};
        seen[fromRight] = true;
        EXPECT_EQ(booms, Diagonal(fromRight));  // every diagonal cell, in order, also the rock
        auto rows = Rows();
        for (int r = 5; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                // A cell is on the diagonal when it is as far from the corner's column as from the
                // bottom row.
                bool onDiagonal = (fromRight ? C - 1 - c : c) == R - 1 - r;
                char expected = r == 12 && c == 2 ? 'o' : onDiagonal ? '.' : '#';
                EXPECT_EQ(rows[size_t(r)][size_t(c)], expected) << r << "," << c;
            }
        EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"qubodup-megaswosh2"}));
        // Needed before the next run, which counts the effects afresh and would otherwise find
        // these too.
        Steps(30);  // the effects remove themselves
        EXPECT_TRUE(Effects("boom").empty());
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// The board is ten columns wide, so the two diagonals cross between columns 4 and 5 and share no
// cell: twenty effects. Rocks and empty cells get one as well, though just the settled cells
// change.
TEST_F(AttackTest, DeleteTwoBurnsBothDiagonalsLeftOneFirst) {
    for (int r = 4; r < R; ++r) SetRows(r, {"##########"});
    SetRows(12, {"..o.......", "#o########"});  // a rock and a gap on the left diagonal
    auto before = Rows();
    size_t mark = SoundMark();
    Blow(AttackType::DeleteTwo);
    std::vector<Cell> both = Diagonal(false);
    for (Cell c : Diagonal(true)) both.push_back(c);
    EXPECT_EQ(Effects("hit"), both);
    auto expected = before;
    for (auto [r, c] : both)
        if (expected[size_t(r)][size_t(c)] == '#') expected[size_t(r)][size_t(c)] = '.';
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Rows()[4], "##########");
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"qubodup-megaswosh2"}));
}

// The piece's cell in the bottom row does not keep that row from counting as full, so the second
// blow moves on to row 13. The rocks fill gaps and settled cells alike.
TEST_F(AttackTest, RowRockClimbsOnceTheRowBelowHoldsOnlyRocksAndPieceCells) {
    SetRows(13, {"#..#......", "##.o..####"});
    Piece({"X"}, 14, 5);
    auto before = Rows();
    for (int k = 1; k <= 8; ++k) {
        size_t mark = SoundMark();
        Blow(AttackType::RowRock);
        auto rows = Rows();
        for (int r = 0; r < R; ++r) {
            std::string expected = before[size_t(r)];
            // Seven rows, 8 to 14, are the most it fills. The eighth blow changes nothing on the
            // board but still plays its sound.
            if (r >= R - std::min(k, 7)) expected = r == R - 1 ? "ooooo@oooo" : "oooooooooo";
            EXPECT_EQ(rows[size_t(r)], expected) << "blow " << k << " row " << r;
        }
        EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"explodemini"}));
    }
}

// Each cell takes what lies below it and the bottom row is left empty, so the stack in rows 12 to
// 14 ends in 11 to 13. The piece neither moves nor is copied upwards.
TEST_F(AttackTest, ChangeLightLiftsTheStackAroundThePiece) {
    // Already in the top row, this cell has nowhere to rise to and is lost.
    SetRows(0, {"#........."});
    SetRows(5, {".....#...."});
    SetRows(12, {"#.#.......", "##.#......", "####.#...."});
    Piece({"X", "X"}, 6, 5);
    size_t mark = SoundMark();
    Blow(AttackType::ChangeLight);
    std::vector<std::string> expected(R, "..........");
    expected[4] = ".....#....";  // copied up from row 5
    expected[5] = ".....#....";  // stays: the cell below it is the piece's
    expected[6] = expected[7] = ".....@....";
    expected[11] = "#.#.......";
    expected[12] = "##.#......";
    expected[13] = "####.#....";
    EXPECT_EQ(Rows(), expected);
    // None of the named sounds: the rise is heard only as the rumble of our own.
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"rumble"}));

    // A piece in the bottom row loses its board cells there like everything else.
    SetRows(13, {"#.........", ".........."});
    // The piece covers the two leftmost cells of the bottom row. The settled cell above it stays,
    // while the row itself is emptied, the piece's marks included.
    Piece({"XX"}, 14, 0);
    Blow(AttackType::ChangeLight);
    EXPECT_EQ(Rows()[13], "#.........");  // above a piece cell: left as it was
    EXPECT_EQ(Rows()[14], "..........");
}

// The test does not fix which of the four cells goes; it reads the place from the effect and
// checks that the board is empty there.
TEST_F(AttackTest, SwordKnocksOneCellOffThePieceButNeverItsLast) {
    Piece({".X.", "XXX", "..."}, 3, 3);
    size_t mark = SoundMark();
    Blow(AttackType::Sword);
    EXPECT_EQ(gm->currentTetris->CellCount(), 3);
    EXPECT_EQ(Count('@'), 3);
    ASSERT_EQ(Effects("hit").size(), 1u);
    Cell hit = Effects("hit")[0];
    EXPECT_EQ(Rows()[size_t(hit.first)][size_t(hit.second)], '.');
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"qubodup-megaswosh2"}));

    // A piece of one cell keeps it, so there is always something left to steer. Its outline still
    // shows where it would land, in row 14 below it.
    Piece({"X"}, 3, 3);
    Blow(AttackType::Sword);
    EXPECT_EQ(gm->currentTetris->CellCount(), 1);
    EXPECT_EQ(Count('@'), 1);
    EXPECT_EQ(Outline(), (std::vector<Cell>{{14, 3}}));
}

// Projectiles start in the top row, in the column they report. The two stones are drawn one for
// each half of the board, the left one first: columns 0 to 4, then 5 to 9.
TEST_F(AttackTest, ProjectileBlowsLaunchTheirProjectiles) {
    size_t mark = SoundMark();
    Blow(AttackType::FireBullet);
    auto bullets = w.FindObjectsOfType<FireBullet>();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->gameObject().Name(), "fireButtle");
    EXPECT_EQ(CellAt(bullets[0]->gameObject().Position()), (Cell{0, bullets[0]->Column()}));
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"fireball"}));

    // Marked again, so that the fireball's sound is not counted with the stones'.
    mark = SoundMark();
    Blow(AttackType::FallStone);
    auto stones = w.FindObjectsOfType<FallStone>();
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_LT(stones[0]->Column(), C / 2);
    EXPECT_GE(stones[1]->Column(), C / 2);
    EXPECT_EQ(CellAt(stones[1]->gameObject().Position()), (Cell{0, stones[1]->Column()}));
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"explodemini"}));
}

// This world has no controls for the blow to act on; it must get by without them and leave the
// board as it was.
TEST_F(AttackTest, ChangeWithoutControlsOnlyPlaysItsSound) {
    SetRows(14, {"####..####"});
    auto before = Rows();
    size_t mark = SoundMark();
    Blow(AttackType::Change);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(SoundsSince(mark), (std::vector<std::string>{"dodge"}));
}

}  // namespace
