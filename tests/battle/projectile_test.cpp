// The fire bullet and the falling stone: their flight down a column and what they do on arrival.
#include <algorithm>

#include "battle/FallStone.h"
#include "battle/FireBullet.h"
#include "battle_world.h"
#include "framework/SimpleFactory.h"

using namespace battle_test;

namespace {

// Adds two tools for the flight tests: Fly runs a projectile to its end and reports its
// explosions, and Column reads the board the way a projectile crosses it.
class ProjectileTest : public BattleWorld {
protected:
    // Steps until the projectile is gone, collecting the "boom" effects as they appear.
    std::vector<Cell> Fly(eng::Ref<eng::GameObject> projectile, int maxSteps = 300) {
        std::vector<Cell> booms;
        // Several explosions can be alive at once and last over many steps. Remembering those
        // already met makes each count once, in the order of appearance.
        std::vector<eng::Ref<eng::GameObject>> seen;
        for (int i = 0; i < maxSteps && projectile.Get(); ++i) {
            w.Step();
            std::erase_if(seen, [](auto& r) { return !r.Get(); });
            for (eng::GameObject* o : w.Roots()) {
                if (o->Name() != "boom") continue;
                if (std::any_of(seen.begin(), seen.end(), [o](auto& r) { return r.Is(o); })) continue;
                seen.emplace_back(o);
                booms.push_back(CellAt(o->Position()));
            }
        }
        // Running out of steps fails the test here, yet the explosions found so far are still
        // returned.
        EXPECT_EQ(projectile.Get(), nullptr) << "still flying";
        return booms;
    }
    // Top row first, so the character at index r is the cell in row r.
    std::string Column(int c) const {
        std::string out;
        for (auto& row : Rows()) out += row[size_t(c)];
        return out;
    }
};

TEST_F(ProjectileTest, FireBulletBurnsTheSettledCellsOfItsColumnBelowTheTopRow) {
    // Order matters: the full board is laid first, then row 7 becomes rock, row 11 is emptied and
    // the piece takes over row 10. Every column is then alike, whichever the bullet picks.
    for (int r = 0; r < R; ++r) SetRows(r, {"##########"});
    SetRows(7, {"oooooooooo"});
    SetRows(11, {".........."});
    Piece({"XXXXXXXXXX"}, 10, 0);  // a piece cell in every column
    auto* bullet = SimpleFactory::CreateModel<FireBullet>("fireButtle");
    // The bullet picks its own column, which is read now because the bullet is gone after the
    // flight.
    int col = bullet->Column();
    auto before = Rows();
    auto booms = Fly(&bullet->gameObject());

    // Rock and piece cells survive, and so does the settled cell in row 0, which the bullet does
    // not burn.
    EXPECT_EQ(Column(col), "#......o..@....");
    for (int c = 0; c < C; ++c)
        if (c != col) {
            EXPECT_EQ(Column(c), "#######o##@.###") << c;
        }
    // One explosion for each settled cell from row 1 down, top to bottom: rows 1 to 6, 8, 9 and 12
    // to 14, which makes 11.
    std::vector<Cell> expected;
    for (int r = 1; r < R; ++r)
        if (before[size_t(r)][size_t(col)] == '#') expected.emplace_back(r, col);
    EXPECT_EQ(booms, expected);
}

TEST_F(ProjectileTest, FireBulletThroughAnEmptyColumnChangesNothing) {
    auto before = Rows();
    auto* bullet = SimpleFactory::CreateModel<FireBullet>("fireButtle");
    EXPECT_TRUE(Fly(&bullet->gameObject()).empty());
    EXPECT_EQ(Rows(), before);
}

// Flight runs at 15 units per second: one board cell (0.558 units on screen) takes about 2.2 frames.
TEST_F(ProjectileTest, ProjectilesMoveAtFifteenUnitsPerSecond) {
    auto* stone = SimpleFactory::CreateModel<FallStone>("shitou");
    stone->SetIndex(4);
    eng::Vec3 start = stone->gameObject().Position();
    w.Step();
    float moved = eng::Vec3::Distance(start, stone->gameObject().Position());
    // 15 units per second over one frame of 1/60 s is 0.25 units, under half a cell.
    EXPECT_NEAR(moved, 15.0f * float(eng::World::kStep), 1e-4f);
    EXPECT_EQ(stone->Row(), 1);
}

TEST_F(ProjectileTest, AProjectileWhoseBoardIsGoneRemovesItself) {
    auto* bullet = SimpleFactory::CreateModel<FireBullet>("fireButtle");
    // Held as Refs because both objects are expected to vanish, and a plain pointer could not
    // tell.
    eng::Ref<eng::GameObject> b(&bullet->gameObject());
    auto* stone = SimpleFactory::CreateModel<FallStone>("shitou");
    stone->SetIndex(2);
    eng::Ref<eng::GameObject> s(&stone->gameObject());
    // Three steps put both projectiles in flight before the board disappears.
    Steps(3);
    eng::log::Capture log;
    // Only the cell objects are destroyed; the array keeps its size, so a projectile still finds
    // entries, but with nothing behind them.
    for (auto& row : map->blockArr)
        for (auto& cell : row) w.Destroy(&cell->gameObject());
    Steps(2);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(s.Get(), nullptr);
    for (auto& [level, line] : log.Lines()) EXPECT_LT(level, eng::log::Level::Warning) << line;
}

// The search starts at row 1 and takes the first empty cell whose neighbour below is settled, rock
// or the board's floor. In "##...##########" rows 2 and 3 hang over empty cells, so the stone
// settles in row 4. The falling piece is passed through and never counts as support.
TEST_F(ProjectileTest, StoneSettlesInTheFirstEmptyCellThatRestsOnSomething) {
    struct Case {
        const char* what;
        std::string column;  // rows 0..14 of column 3 ('@' cells are the falling piece)
        std::string after;
    } cases[] = {
        {"empty column", "...............", "..............o"},
        {"on settled blocks", "..........#####", ".........o#####"},
        {"on a rock", "..............o", ".............oo"},
        {"through a settled top into a gap", "##...##########", "##..o##########"},
        {"through the falling piece", "......@@.......", "......@@......o"},
        {"never on the falling piece", ".............@@", ".............@@"},
        {"a full column: gone below the board", ".##############", ".##############"},
        {"a settled top cell is never examined", "#..............", "#.............o"},
    };
    for (const Case& c : cases) {
        // The last case's piece goes before the new rows are written. Left in place, it would be
        // wiped by Piece() later, which could clear cells of the new column.
        if (gm->currentTetris) gm->currentTetris->WipeMe();
        gm->currentTetris.reset();
        for (int r = 0; r < R; ++r) SetRows(r, {".........."});
        std::string piece(R, '.');
        int top = -1, height = 0;
        for (int r = 0; r < R; ++r) {
            char g = c.column[size_t(r)];
            // The piece's cells must form one unbroken run: only its top row and height are kept.
            // "......@@......." gives top 6 and height 2.
            if (g == '@') {
                if (top < 0) top = r;
                ++height;
                continue;
            }
            std::string row(C, '.');
            row[3] = g;
            SetRows(r, {row});
        }
        if (top >= 0) Piece(std::vector<std::string>(size_t(height), "X"), top, 3);
        auto* stone = SimpleFactory::CreateModel<FallStone>("shitou");
        stone->SetIndex(3);
        Fly(&stone->gameObject());
        EXPECT_EQ(Column(3), c.after) << c.what;
    }
}

// Through the falling piece to the bottom, a stone has nowhere to settle: it leaves no rock (the piece
// is never a floor) but is seen to crumble there, in chips of stone, rather than blink out.
TEST_F(ProjectileTest, AStoneWithNowhereToSettleCrumblesAtTheBottom) {
    // Counts the debris objects in the world at the moment of the call, so it can be used after
    // each flight.
    auto chips = [&] {
        return std::count_if(w.Roots().begin(), w.Roots().end(),
                             [](eng::GameObject* o) { return o->Name() == "fx_debris"; });
    };
    auto* settles = SimpleFactory::CreateModel<FallStone>("shitou");
    settles->SetIndex(2);
    // The control flight: column 2 is empty, so this stone settles in the bottom row and must
    // leave no chips.
    Fly(&settles->gameObject());
    EXPECT_EQ(chips(), 0) << "a stone that settles is a rock, not chips";

    // The piece fills the two lowest cells of column 3. Row 12 is empty but rests only on the
    // piece, so the stone finds no place in the whole column.
    Piece({"X", "X"}, 13, 3);
    auto* stone = SimpleFactory::CreateModel<FallStone>("shitou");
    stone->SetIndex(3);
    Fly(&stone->gameObject());
    EXPECT_EQ(Column(3), ".............@@");
    EXPECT_EQ(chips(), 1);
}

}  // namespace
