#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BlockType.h"
#include "framework/Defines.h"

/// The rules of the board as plain values: the 15 x 10 cell states and what a piece may do on them.
/// No world and no cell objects: `MapManager`, `TetrisBase` and `GameManager` are the game's face over
/// these functions (they read the cells into a Grid and write the results back through ChangeType),
/// and the computer player plans with the same ones.
namespace rules {

constexpr int kRows = Defines::RowCount;
constexpr int kCols = Defines::ColCount;

/// A piece's shape matrix, [row][col]: a filled entry (not Empty) where the piece has a cell.
using Shape = std::vector<std::vector<BlockType>>;

/// A board cell, or the board cell under the top-left entry of a piece's box: row 0 at the top,
/// column 0 at the left. A box may start outside the board where its edge entries are empty.
struct Place {
    int row = 0;
    int col = 0;
    friend bool operator==(Place, Place) = default;
};

/// The states of the board's cells, all Empty at first, and the piece kind each piece or stack cell
/// shows (BlockType.h; the rules never read it, it only travels with its cell).
class Grid {
public:
    /// The state of a cell; Empty outside the board.
    BlockType At(int row, int col) const {
        return Inside(row, col) ? cells_[size_t(row)][size_t(col)] : BlockType::Empty;
    }
    /// The kind a cell shows; kNoKind outside the board and on cells that keep none.
    int KindAt(int row, int col) const { return Inside(row, col) ? kinds_[size_t(row)][size_t(col)] - 1 : kNoKind; }
    /// Sets a cell and its kind (kept only by piece and stack cells); a place outside the board is ignored.
    void Set(int row, int col, BlockType t, int kind = kNoKind) {
        if (!Inside(row, col)) return;
        cells_[size_t(row)][size_t(col)] = t;
        kinds_[size_t(row)][size_t(col)] = int8_t(KindFor(t, kind) + 1);
    }
    /// Cell [row, col] takes the state and kind of [fromRow, fromCol].
    void Copy(int row, int col, int fromRow, int fromCol) {
        Set(row, col, At(fromRow, fromCol), KindAt(fromRow, fromCol));
    }
    /// A Static or Obstacle cell: a piece cannot enter it.
    bool Blocking(int row, int col) const { return IsBlocking(At(row, col)); }
    static bool Inside(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }
    friend bool operator==(const Grid&, const Grid&) = default;

private:
    std::array<std::array<BlockType, kCols>, kRows> cells_{};
    std::array<std::array<int8_t, kCols>, kRows> kinds_{};  // kind + 1: 0 is kNoKind
};

/// The starting shape of piece type 0..6 (T, I, O, Z, L, mirrored Z, mirrored L); empty for any other.
Shape StartShape(int type);
/// Number of filled entries.
int CellCount(const Shape& s);
/// The row and column step of a move.
Place StepOf(Direction dir);

/// The landing probe's test: every filled entry lies above the floor and on no blocking cell. The
/// column range is not tested (the probe keeps the piece's column, which the moves keep valid).
bool Fits(const Grid& g, const Shape& s, Place at);
/// The test of a move: as Fits, and every filled entry lies between the walls too.
bool FitsInside(const Grid& g, const Shape& s, Place at);

/// The shape a quarter turn clockwise as seen on screen: R x C becomes C x R, N[i][j] = old[R-1-j][i].
Shape Turned(const Shape& s);
/// Where the box of a `rows` x `cols` shape at `at` goes when it turns: the turned box (cols x rows)
/// is pushed up from the floor and in from the right wall just enough; never at the top or left.
Place TurnPlace(Place at, int rows, int cols);
/// A piece as the rules see it: its shape and its place.
struct Piece {
    Shape shape;
    Place at;
};
/// A quarter turn: the turned shape at its pushed place, or nullopt when a filled entry would leave the
/// board at the floor or a wall, or meet a blocking cell. No other place is tried.
std::optional<Piece> Turn(const Grid& g, const Shape& s, Place at);

/// The lowest row the box reaches by moving straight down from `at` (at.row - 1 when it does not fit
/// where it is). The probe stops below the floor, so a shape without cells ends too.
int LandingRow(const Grid& g, const Shape& s, Place at);
/// True when a filled entry lies on a Static cell (rocks and piece cells do not count): the new piece
/// spawned onto the stack and the level is lost.
bool CoversStatic(const Grid& g, const Shape& s, Place at);
/// Sets the cells under the filled entries to Static, of the piece's `kind`: the piece locks into the stack.
void Lock(Grid& g, const Shape& s, Place at, int kind = kNoKind);

/// The full rows, bottom row first: every cell Static (a rock never makes a row full).
std::vector<int> FullRows(const Grid& g);
/// Takes one row out: every row above it moves down one, and the top row becomes empty.
void CollapseRow(Grid& g, int row);
/// Takes the rows out, topmost first, so that each row is still where it was found.
void Collapse(Grid& g, const std::vector<int>& rows);
/// The bomb's drop: every cell from row n down takes the state of the cell n rows above it (a piece
/// cell there counts as empty); the falling piece's own cells keep theirs, the top n rows are left.
void DropRows(Grid& g, int n);

}  // namespace rules
