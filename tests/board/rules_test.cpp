// The board's rules on drawn boards: no world, no cells, no engine (this program links none).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Rules.h"

namespace {

using rules::Grid;
using rules::Place;
using rules::Shape;
using Rows = std::vector<std::string>;

constexpr char kGlyphs[] = ".#@o";  // Empty, Static, Model (piece), Obstacle (rock)

// A board drawn from its bottom rows up: the last string is row 14, rows above the drawing are empty.
// '.' empty, '#' settled, '@' a piece cell, 'o' a rock; with their kinds: a digit is a settled cell of
// that kind, a letter a..g a piece cell of kind 0..6.
Grid Draw(const Rows& bottom) {
    Grid g;
    const int first = rules::kRows - int(bottom.size());
    for (size_t i = 0; i < bottom.size(); ++i)
        for (int c = 0; c < rules::kCols; ++c) {
            const char ch = bottom[i][size_t(c)];
            const int row = first + int(i);
            if (ch >= '0' && ch <= '6')
                g.Set(row, c, BlockType::Static, ch - '0');
            else if (ch >= 'a' && ch <= 'g')
                g.Set(row, c, BlockType::Model, ch - 'a');
            else
                g.Set(row, c, BlockType(std::string_view(kGlyphs).find(ch)));
        }
    return g;
}

// The lowest `n` rows of the board, drawn as Draw takes them.
Rows Bottom(const Grid& g, int n) {
    Rows out;
    for (int r = rules::kRows - n; r < rules::kRows; ++r) {
        std::string row;
        for (int c = 0; c < rules::kCols; ++c) row += kGlyphs[int(g.At(r, c))];
        out.push_back(row);
    }
    return out;
}

// 'X' a filled entry, '.' an empty one.
Shape Matrix(const Rows& rows) {
    Shape s(rows.size(), std::vector<BlockType>(rows[0].size(), BlockType::Empty));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] == 'X') s[i][j] = BlockType::Model;
    return s;
}

const Shape kVerticalI = rules::Turned(rules::StartShape(1));  // its box column 2 filled

}  // namespace

TEST(Rules, TheSevenShapesTurnClockwiseAboutTheirBoxAndComeBackAfterFour) {
    EXPECT_EQ(rules::Turned(rules::StartShape(0)), Matrix({".X.", ".XX", ".X."}));
    EXPECT_EQ(kVerticalI, Matrix({"..X.", "..X.", "..X.", "..X."}));
    EXPECT_EQ(rules::Turned(kVerticalI), Matrix({"....", "....", "XXXX", "...."}));
    EXPECT_EQ(rules::Turned(rules::StartShape(4)), Matrix({"XXX", "X.."}));  // 3 x 2 turns into 2 x 3
    EXPECT_EQ(rules::Turned(rules::StartShape(2)), rules::StartShape(2));
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        Shape s = rules::StartShape(type);
        EXPECT_EQ(rules::CellCount(s), 4);
        for (int i = 0; i < 4; ++i) s = rules::Turned(s);
        EXPECT_EQ(s, rules::StartShape(type));
    }
    EXPECT_TRUE(rules::StartShape(7).empty());
}

TEST(Rules, ATurnIsPushedInFromTheFloorAndTheRightWallOnlyAndNeverTriesAnotherPlace) {
    struct Case {
        const char* name;
        Rows board;  // bottom rows
        Shape shape;
        Place at;
        bool turns;
        Place to;  // where the turned box lies
    };
    const Rows empty = {".........."};
    const Case cases[] = {
        {"T in the open turns in place", empty, rules::StartShape(0), {5, 4}, true, {5, 4}},
        {"vertical I in column 9 is pushed left to box column 6", empty, kVerticalI, {0, 7}, true, {0, 6}},
        {"horizontal I on the floor is pushed up to rows 11 to 14",
         empty,
         rules::StartShape(1),
         {13, 3},
         true,
         {11, 3}},
        {"vertical I at the left wall is refused: the row would start at column -2",
         empty,
         kVerticalI,
         {0, -2},
         false,
         {}},
        {"L in the last column is pushed left by one", empty, rules::StartShape(4), {4, 8}, true, {4, 7}},
        // The push lands the turned I on a settled block: refused, no other place is tried.
        {"a push into the stack is refused",
         {".....#....", "..........", "..........", ".........."},
         rules::StartShape(1),
         {13, 3},
         false,
         {}},
        {"a rock in the target is refused",
         {"..........", ".....o....", "..........", ".........."},
         rules::StartShape(1),
         {9, 3},
         false,
         {}},
        {"a rock beside the target is not in the way",
         {"..........", "....o.o...", "..........", ".........."},
         rules::StartShape(1),
         {9, 3},
         true,
         {9, 3}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto turned = rules::Turn(Draw(tc.board), tc.shape, tc.at);
        ASSERT_EQ(turned.has_value(), tc.turns);
        if (!turned) continue;
        EXPECT_EQ(turned->at, tc.to);
        EXPECT_EQ(turned->shape, rules::Turned(tc.shape));
    }
}

TEST(Rules, MovesStopAtWallsFloorAndBlocksWhileTheProbeIgnoresTheWalls) {
    const Grid g = Draw({"....#.....", "..........", "o........."});
    const Shape square = rules::StartShape(2);
    struct Case {
        const char* name;
        Place at;
        bool fits, inside;
    };
    const Case cases[] = {
        {"in the open", {0, 0}, true, true},          {"on the settled block", {11, 3}, false, false},
        {"beside it", {11, 5}, true, true},           {"on the rock", {13, 0}, false, false},
        {"on the floor", {13, 8}, true, true},        {"below the floor", {14, 8}, false, false},
        {"past the right wall", {0, 9}, true, false}, {"past the left wall", {0, -1}, true, false},
        {"above the top", {-2, 4}, true, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(rules::Fits(g, square, tc.at), tc.fits);
        EXPECT_EQ(rules::FitsInside(g, square, tc.at), tc.inside);
    }
    // Piece cells never block: the piece's own drawn cells are Model.
    EXPECT_TRUE(rules::FitsInside(Draw({"@@........", "@@........"}), square, {13, 0}));
    EXPECT_EQ(rules::StepOf(Direction::Down), (Place{1, 0}));
    EXPECT_EQ(rules::StepOf(Direction::Left), (Place{0, -1}));
    EXPECT_EQ(rules::StepOf(Direction::Right), (Place{0, 1}));
    EXPECT_EQ(rules::StepOf(Direction::None), (Place{0, 0}));
}

TEST(Rules, TheLandingRowIsTheLowestRowStraightDown) {
    const Grid g = Draw({"...##.....", "..........", ".........."});
    const Shape t = rules::StartShape(0);             // row 0 col 1, row 1 cols 0-2
    EXPECT_EQ(rules::LandingRow(g, t, {0, 2}), 10);   // on the ledge of row 12
    EXPECT_EQ(rules::LandingRow(g, t, {0, 5}), 13);   // past it, on the floor (box row 2 empty)
    EXPECT_EQ(rules::LandingRow(g, t, {13, 5}), 13);  // resting: where it is
    EXPECT_EQ(rules::LandingRow(g, t, {11, 2}), 10);  // overlapping the stack: one row above itself
    EXPECT_EQ(rules::LandingRow(g, Shape{{BlockType::Empty}}, {0, 0}), rules::kRows);  // bounded
}

TEST(Rules, OnlySettledCellsUnderTheNewPieceLoseTheLevel) {
    const Shape t = rules::StartShape(0);
    EXPECT_TRUE(rules::CoversStatic(Draw({"....#....."}), t, {13, 3}));
    EXPECT_FALSE(rules::CoversStatic(Draw({"....o....."}), t, {13, 3}));  // a rock does not
    EXPECT_FALSE(rules::CoversStatic(Draw({"...@@@...."}), t, {13, 3}));  // nor a piece cell
    EXPECT_FALSE(rules::CoversStatic(Draw({"...#.#...."}), t, {12, 3}));  // under empty entries
}

TEST(Rules, FullRowsAreAllSettledAndCollapseTopmostFirst) {
    struct Case {
        const char* name;
        Rows before;
        std::vector<int> full;
        Rows after;
    };
    const Case cases[] = {
        {"one bottom row",
         {"#.........", "..o.......", "#.#.....##", "##########"},
         {14},
         {"..........", "#.........", "..o.......", "#.#.....##"}},
        {"rows 14 and 12 with 13 between",
         {"...#......", "##########", "#########.", "##########"},
         {14, 12},
         {"..........", "..........", "...#......", "#########."}},
        {"a rock keeps a row", {"####o#####"}, {}, {"####o#####"}},
        {"a piece cell keeps a row", {"####@#####"}, {}, {"####@#####"}},
        {"nothing full", {".........#"}, {}, {".........#"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Grid g = Draw(tc.before);
        EXPECT_EQ(rules::FullRows(g), tc.full);
        rules::Collapse(g, tc.full);
        EXPECT_EQ(Bottom(g, int(tc.after.size())), tc.after);
        EXPECT_EQ(Bottom(g, rules::kRows).front(), "..........");
    }
    // The top row itself is full: it empties, nothing comes down from above the board.
    Grid top;
    for (int c = 0; c < rules::kCols; ++c) top.Set(0, c, BlockType::Static);
    EXPECT_EQ(rules::FullRows(top), (std::vector<int>{0}));
    rules::Collapse(top, {0});
    EXPECT_EQ(top, Grid{});
}

TEST(Rules, TheBombDropBringsEverythingDownThreeRowsAroundThePiece) {
    Grid g = Draw({
        "#.........",  // row 8
        ".o........",  // row 9
        ".....@....",  // row 10: a piece cell, taken as empty by the cell below
        "...#......",  // row 11
        "..........",  // row 12
        "..@.......",  // row 13: the piece's own cell stays
        "##########",  // row 14
    });
    g.Set(0, 9, BlockType::Static);  // the top three rows are left as they are
    rules::DropRows(g, 3);
    EXPECT_EQ(Bottom(g, 7),
              (Rows{"..........", "..........", ".....@....", "#.........", ".o........", "..@.......", "...#......"}));
    EXPECT_EQ(g.At(0, 9), BlockType::Static);
    EXPECT_EQ(g.At(3, 9), BlockType::Static);
}

TEST(Rules, ALockedPieceBecomesSettledUnderItsFilledEntriesOnly) {
    Grid g = Draw({"..........", "..........", ".o.o......"});
    rules::Lock(g, rules::StartShape(0), {12, 0});
    EXPECT_EQ(Bottom(g, 3), (Rows{".#........", "###.......", ".o.o......"}));
    // Entries that lie off the board change nothing.
    rules::Lock(g, kVerticalI, {13, 7});
    EXPECT_EQ(Bottom(g, 2), (Rows{"###......#", ".o.o.....#"}));
}

namespace {
Rows BottomKinds(const Grid& g, int n) {
    Rows out;
    for (int r = rules::kRows - n; r < rules::kRows; ++r) {
        std::string row;
        for (int c = 0; c < rules::kCols; ++c) {
            const int k = g.KindAt(r, c);
            switch (g.At(r, c)) {
                case BlockType::Empty: row += k == kNoKind ? '.' : '?'; break;
                case BlockType::Obstacle: row += k == kNoKind ? 'o' : '?'; break;
                case BlockType::Static: row += k == kNoKind ? '#' : char('0' + k); break;
                case BlockType::Model: row += k == kNoKind ? '@' : char('a' + k); break;
            }
        }
        out.push_back(row);
    }
    return out;
}
}  // namespace

TEST(Rules, EveryCellKeepsItsPieceKindWhereverTheRulesMoveIt) {
    struct Case {
        const char* name;
        Rows before;
        std::function<void(Grid&)> act;
        Rows after;
    };
    const Case cases[] = {
        {"a lock settles the piece's kind",
         {"..........", "..........", ".o........"},
         [](Grid& g) {
             rules::Lock(g, rules::StartShape(4), {12, 2}, 4);
         },
         {"..4.......", "..4.......", ".o44......"}},
        {"a clear brings the kinds above down",
         {"0.1......#", "2222222222"},
         [](Grid& g) { rules::Collapse(g, rules::FullRows(g)); },
         {"..........", "0.1......#"}},
        {"the bomb's drop moves kinds, leaves the piece's, and a piece above leaves nothing",
         {"3.........", ".a........", ".5........", "4444444444"},
         [](Grid& g) { rules::DropRows(g, 1); },
         {"..........", "3a........", "..........", ".5........"}},
        {"a cell emptied or turned to rock forgets its kind",
         {"0123456...", "abcdefg..."},
         [](Grid& g) {
             g.Set(13, 0, BlockType::Empty, 3);
             g.Set(14, 1, BlockType::Obstacle, 3);
             g.Set(14, 2, BlockType::Static, 9);  // not a kind
         },
         {".123456...", "ao#defg..."}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Grid g = Draw(tc.before);
        tc.act(g);
        EXPECT_EQ(BottomKinds(g, int(tc.after.size())), tc.after);
    }
}
