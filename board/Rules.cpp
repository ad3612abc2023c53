/*
 * Computes the piece and board rules from the arguments alone, changing nothing but a Grid passed
 * by non-const reference. A shape is a box whose non-Empty cells form the piece, and its Place is
 * the box's top left corner on the board, with row 0 at the top. FullRows counts only Static
 * cells, so a row completed by a piece shows up only after Lock has written it; Collapse then
 * takes the rows found.
 */
#include "board/Rules.h"

#include <algorithm>

namespace rules {

namespace {

constexpr BlockType X = BlockType::Model;
constexpr BlockType o = BlockType::Empty;

bool Filled(const Shape& s, size_t i, size_t j) { return s[i][j] != BlockType::Empty; }

}  // namespace

// An unknown type gives a shape without rows, which has no cells and passes every fit test.
Shape StartShape(int type) {
    switch (type) {
        case 0: return {{o, X, o}, {X, X, X}, {o, o, o}};
        case 1: return {{o, o, o, o}, {X, X, X, X}, {o, o, o, o}, {o, o, o, o}};
        case 2: return {{X, X}, {X, X}};
        case 3: return {{o, o, o}, {X, X, o}, {o, X, X}};
        case 4: return {{X, o}, {X, o}, {X, X}};
        case 5: return {{o, o, o}, {o, X, X}, {X, X, o}};
        case 6: return {{o, X}, {o, X}, {X, X}};
        default: return {};
    }
}

int CellCount(const Shape& s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j) n += Filled(s, i, j);
    return n;
}

Place StepOf(Direction dir) {
    switch (dir) {
        case Direction::Down: return {1, 0};
        case Direction::Left: return {0, -1};
        case Direction::Right: return {0, 1};
        case Direction::None: break;
    }
    return {0, 0};
}

// Empty box cells are skipped, so they may hang over an edge. The sides are left to Grid::Blocking
// here, while FitsInside tests them itself.
bool Fits(const Grid& g, const Shape& s, Place at) {
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j) {
            if (!Filled(s, i, j)) continue;
            int r = at.row + int(i), c = at.col + int(j);
            if (r > kRows - 1 || g.Blocking(r, c)) return false;
        }
    return true;
}

bool FitsInside(const Grid& g, const Shape& s, Place at) {
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j) {
            if (!Filled(s, i, j)) continue;
            int r = at.row + int(i), c = at.col + int(j);
            if (c < 0 || c > kCols - 1 || r > kRows - 1 || g.Blocking(r, c)) return false;
        }
    return true;
}

// A clockwise turn: column i, read from the bottom up, becomes row i. Type 4 turns into the rows
// {X, X, X} and {X, o, o}.
Shape Turned(const Shape& s) {
    const size_t R = s.size(), C = R ? s[0].size() : 0;
    Shape n(C, std::vector<BlockType>(R, BlockType::Empty));
    for (size_t i = 0; i < C; ++i)
        for (size_t j = 0; j < R; ++j) n[i][j] = s[R - 1 - j][i];
    return n;
}

// Pulls the box back from the right and bottom edges only: 3 rows by 2 columns at column kCols - 2
// turns 3 wide and moves to kCols - 3. Past the left edge it stays put, and Turn refuses it if a
// filled cell lies outside.
Place TurnPlace(Place at, int rows, int cols) {
    // The turned box is cols x rows.
    return {at.row + cols > kRows ? kRows - cols : at.row, at.col + rows > kCols ? kCols - rows : at.col};
}

std::optional<Piece> Turn(const Grid& g, const Shape& s, Place at) {
    const int R = int(s.size()), C = R ? int(s[0].size()) : 0;
    Piece turned{Turned(s), TurnPlace(at, R, C)};
    if (!FitsInside(g, turned.shape, turned.at)) return std::nullopt;
    return turned;
}

// Gives at.row - 1 when the starting place itself does not fit. The limit on r ends the loop for a
// shape without filled cells, which no row would stop.
int LandingRow(const Grid& g, const Shape& s, Place at) {
    int r = at.row;
    while (r <= kRows && Fits(g, s, {r, at.col})) ++r;
    return r - 1;
}

bool CoversStatic(const Grid& g, const Shape& s, Place at) {
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j)
            if (Filled(s, i, j) && g.At(at.row + int(i), at.col + int(j)) == BlockType::Static) return true;
    return false;
}

void Lock(Grid& g, const Shape& s, Place at, int kind) {
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j)
            if (Filled(s, i, j)) g.Set(at.row + int(i), at.col + int(j), BlockType::Static, kind);
}

std::vector<int> FullRows(const Grid& g) {
    std::vector<int> rows;
    for (int r = kRows - 1; r >= 0; --r) {
        int settled = 0;
        for (int c = 0; c < kCols; ++c) settled += g.At(r, c) == BlockType::Static;
        if (settled == kCols) rows.push_back(r);
    }
    return rows;
}

void CollapseRow(Grid& g, int row) {
    // Goes upwards, so row k - 1 is still unchanged when it is copied into row k.
    for (int k = row; k >= 1; --k)
        for (int c = 0; c < kCols; ++c) g.Copy(k, c, k - 1, c);
    // Nothing comes down into the top row from above the board.
    for (int c = 0; c < kCols; ++c) g.Set(0, c, BlockType::Empty);
}

void Collapse(Grid& g, const std::vector<int>& rows) {
    std::vector<int> topFirst(rows);
    std::sort(topFirst.begin(), topFirst.end());
    // Each collapse shifts only the rows above it: with 7 and 9, removing 7 first leaves 9 in
    // place, while removing 9 first would move full row 7 to 8. The rows must be distinct, or a
    // second, wrong row goes.
    for (int row : topFirst) CollapseRow(g, row);
}

void DropRows(Grid& g, int n) {
    // Bottom up, so every source cell above is read before it is written.
    for (int r = kRows - 1; r >= n; --r)
        for (int c = 0; c < kCols; ++c) {
            // Model cells stay where they are: they are not overwritten, and one that would be the
            // source arrives as Empty. With n = 2, row 5 takes row 3, and rows 0 and 1 keep what
            // they held.
            if (g.At(r, c) == BlockType::Model) continue;
            if (g.At(r - n, c) == BlockType::Model)
                g.Set(r, c, BlockType::Empty);
            else
                g.Copy(r, c, r - n, c);
        }
}

}  // namespace rules
