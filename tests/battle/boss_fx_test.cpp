// What the player is shown of a coming blow: only what is known before the blow draws its chances.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BossFx.h"

namespace {

// A board drawn in rows: '#' settled, 'o' rock, '@' the piece, '.' empty; the rows given fill the bottom.
rules::Grid Board(const std::vector<std::string>& bottom) {
    rules::Grid g;
    const int first = rules::kRows - int(bottom.size());
    for (size_t i = 0; i < bottom.size(); ++i)
        for (int c = 0; c < rules::kCols; ++c) {
            char ch = bottom[i][size_t(c)];
            g.Set(first + int(i), c,
                  ch == '#'   ? BlockType::Static
                  : ch == 'o' ? BlockType::Obstacle
                  : ch == '@' ? BlockType::Model
                              : BlockType::Empty);
        }
    return g;
}

// The marked cells drawn back onto an empty picture of the bottom rows.
std::vector<std::string> Marked(const std::vector<rules::Place>& cells, size_t rows) {
    std::vector<std::string> out(rows, std::string(size_t(rules::kCols), '.'));
    for (auto p : cells) {
        int i = p.row - (rules::kRows - int(rows));
        EXPECT_GE(i, 0) << "a mark above the drawn rows, at row " << p.row;
        if (i >= 0) out[size_t(i)][size_t(p.col)] = 'X';
    }
    return out;
}

}  // namespace

TEST(BossFx, MarksOnlyWhatTheBlowWillStrikeAsFarAsItIsKnownBeforeTheBlow) {
    const std::vector<std::string> board = {
        "....@@....",  // row 8
        "....@@....",  // 9
        ".....#....",  // 10
        "..o.......",  // 11
        "#.#......#",  // 12
        "##.#o....#",  // 13
        "######.###",  // 14
    };
    struct Case {
        AttackType type;
        std::vector<std::string> marked;
    };
    const std::vector<Case> cases = {
        // one of the bottom three rows, drawn at the blow: every settled cell there may go
        {AttackType::DeleteOne,
         {"..........", "..........", "..........", "..........", "X.X......X", "XX.X.....X", "XXXXXX.XXX"}},
        // the falling piece, as it is now
        {AttackType::Sword,
         {"....XX....", "....XX....", "..........", "..........", "..........", "..........", ".........."}},
        {AttackType::RockHit,
         {"....XX....", "....XX....", "..........", "..........", "..........", "..........", ".........."}},
        // both diagonals from the bottom corners: settled cells only
        {AttackType::DeleteTwo,
         {"..........", "..........", ".....X....", "..........", "..X.......", ".X........", "X........X"}},
        {AttackType::RandomFire,
         {"..........", "..........", ".....X....", "..........", "..X.......", ".X........", "X........X"}},
        // the lowest row with a free or settled cell turns to rock: the bottom row, all but nothing
        {AttackType::RowRock,
         {"..........", "..........", "..........", "..........", "..........", "..........", "XXXXXXXXXX"}},
        // the stack rises and the bottom row is washed out
        {AttackType::ChangeLight,
         {"..........", "..........", "..........", "..........", "..........", "..........", "XXXXXX.XXX"}},
        // the blow draws its own place: nothing can be shown
        {AttackType::FireBullet, std::vector<std::string>(7, "..........")},
        {AttackType::Throw, std::vector<std::string>(7, "..........")},
        {AttackType::FallStone, std::vector<std::string>(7, "..........")},
        {AttackType::Change, std::vector<std::string>(7, "..........")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AttackTypeName(c.type));
        EXPECT_EQ(Marked(BossFx::Target(c.type, Board(board)), board.size()), c.marked);
        EXPECT_STRNE(BossFx::IntentName(c.type), "");
    }
    // A bottom row full of rocks and piece cells moves RowRock's mark up to the next row.
    EXPECT_EQ(Marked(BossFx::Target(AttackType::RowRock, Board({"#.#.......", "oooo@ooooo"})), 2),
              (std::vector<std::string>{"XXXXXXXXXX", ".........."}));
}
