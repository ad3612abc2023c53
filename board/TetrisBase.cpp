#include "board/TetrisBase.h"

#include "board/Block.h"
#include "board/MapManager.h"
#include "framework/Defines.h"

namespace {
using Matrix = std::vector<std::vector<BlockType>>;

constexpr BlockType X = BlockType::Model;
constexpr BlockType o = BlockType::Empty;

MapManager* Map() { return MapManager::Instance; }

bool Blocking(int row, int col) { return Map() && IsBlocking(Map()->TypeAt(row, col)); }

bool InGrid(int row, int col) { return row >= 0 && row < Defines::RowCount && col >= 0 && col < Defines::ColCount; }

void SetShape(TetrisBase& t, Matrix m) {
    t.rowCount = int(m.size());
    t.colCount = m.empty() ? 0 : int(m[0].size());
    t.blockArr = std::move(m);
}
}  // namespace

int TetrisBase::CellCount() const {
    int n = 0;
    for (auto& row : blockArr)
        for (BlockType b : row)
            if (b != BlockType::Empty) ++n;
    return n;
}

void TetrisBase::DrawMe() {
    if (!Map()) return;
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j)
            if (BlockType b = blockArr[size_t(i)][size_t(j)]; b != BlockType::Empty)
                Map()->ChangeType(rowIndex + i, colIndex + j, b);
}

void TetrisBase::WipeMe() {
    if (!Map()) return;
    // Whatever the cells hold now (a rock dropped on the piece, say) becomes Empty.
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j)
            if (blockArr[size_t(i)][size_t(j)] != BlockType::Empty)
                Map()->ChangeType(rowIndex + i, colIndex + j, BlockType::Empty);
}

void TetrisBase::DrawFrame() { SetFrame(true); }

void TetrisBase::WipeFrame() { SetFrame(false); }

void TetrisBase::SetFrame(bool isShow) {
    MapManager* map = Map();
    if (!map || map->blockArr.empty()) return;
    // Probe straight down. Every filled entry stops the probe by the bottom row at the latest; the
    // bound keeps it finite for a piece with no cells at all.
    int r = rowIndex;
    while (r <= Defines::RowCount && IsCanMove(r, colIndex)) ++r;
    int landing = r - 1;
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < colCount; ++j) {
            if (blockArr[size_t(i)][size_t(j)] == BlockType::Empty) continue;
            int row = landing + i, col = colIndex + j;
            // A piece overlapping a blocking cell has no landing place above itself: nothing to mark.
            if (!InGrid(row, col)) continue;
            if (Block* b = map->blockArr[size_t(row)][size_t(col)].Get()) {
                if (isShow)
                    b->ShowFrame();
                else
                    b->HideFrame();
            }
        }
    }
}

bool TetrisBase::IsCanMove(int row, int col) {
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < colCount; ++j) {
            if (blockArr[size_t(i)][size_t(j)] == BlockType::Empty) continue;
            if (row + i > Defines::RowCount - 1) return false;
            if (Blocking(row + i, col + j)) return false;
        }
    }
    return true;
}

bool TetrisBase::IsCanMove(Direction dir) {
    int dr = 0, dc = 0;
    switch (dir) {
        case Direction::Down: dr = 1; break;
        case Direction::Left: dc = -1; break;
        case Direction::Right: dc = 1; break;
        case Direction::None: break;
    }
    // A piece without cells would fall for ever; it has nowhere to go.
    if (CellCount() == 0) return false;
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < colCount; ++j) {
            if (blockArr[size_t(i)][size_t(j)] == BlockType::Empty) continue;
            int c = colIndex + j + dc;
            int r = rowIndex + i + dr;
            if (c < 0) return false;
            if (c > Defines::ColCount - 1) return false;
            if (r > Defines::RowCount - 1) return false;
            if (Blocking(r, c)) return false;
        }
    }
    return true;
}

void TetrisBase::MoveDown() { rowIndex += 1; }

void TetrisBase::MoveLeft() { colIndex -= 1; }

void TetrisBase::MoveRight() { colIndex += 1; }

void TetrisBase::MoveByDir(Direction dir) {
    // Erased first, so the outline taken away is the one of the old place.
    WipeMe();
    WipeFrame();
    switch (dir) {
        case Direction::Down: MoveDown(); break;
        case Direction::Left: MoveLeft(); break;
        case Direction::Right: MoveRight(); break;
        case Direction::None: break;
    }
    DrawMe();
    DrawFrame();
}

void TetrisBase::Rotate() {
    const int R = rowCount, C = colCount;
    // The turned box is C x R; pushed up or left just enough to stay inside the bottom and right edges.
    int newRow = rowIndex + C > Defines::RowCount ? Defines::RowCount - C : rowIndex;
    int newCol = colIndex + R > Defines::ColCount ? Defines::ColCount - R : colIndex;
    Matrix turned(size_t(C), std::vector<BlockType>(size_t(R), BlockType::Empty));
    for (int i = 0; i < C; ++i) {
        for (int j = 0; j < R; ++j) {
            BlockType b = blockArr[size_t(R - 1 - j)][size_t(i)];
            turned[size_t(i)][size_t(j)] = b;
            if (b == BlockType::Empty) continue;
            int r = newRow + i, c = newCol + j;
            // No other place is tried: a turn that does not fit just does not happen.
            if (r > Defines::RowCount - 1 || c < 0 || c > Defines::ColCount - 1 || Blocking(r, c)) return;
        }
    }
    WipeMe();
    WipeFrame();
    rowCount = C;
    colCount = R;
    blockArr = std::move(turned);
    rowIndex = newRow;
    colIndex = newCol;
    DrawMe();
    DrawFrame();
}

void Tetris_T::Init() { SetShape(*this, {{o, X, o}, {X, X, X}, {o, o, o}}); }

void Tetris_I::Init() { SetShape(*this, {{o, o, o, o}, {X, X, X, X}, {o, o, o, o}, {o, o, o, o}}); }

void Tetris_O::Init() { SetShape(*this, {{X, X}, {X, X}}); }

void Tetris_Z::Init() { SetShape(*this, {{o, o, o}, {X, X, o}, {o, X, X}}); }

void Tetris_L::Init() { SetShape(*this, {{X, o}, {X, o}, {X, X}}); }

void Tetris_Z_Mirror::Init() { SetShape(*this, {{o, o, o}, {o, X, X}, {X, X, o}}); }

void Tetris_L_Mirror::Init() { SetShape(*this, {{o, X}, {o, X}, {X, X}}); }

std::unique_ptr<TetrisBase> MakeTetris(int type) {
    switch (type) {
        case 0: return std::make_unique<Tetris_T>();
        case 1: return std::make_unique<Tetris_I>();
        case 2: return std::make_unique<Tetris_O>();
        case 3: return std::make_unique<Tetris_Z>();
        case 4: return std::make_unique<Tetris_L>();
        case 5: return std::make_unique<Tetris_Z_Mirror>();
        case 6: return std::make_unique<Tetris_L_Mirror>();
        default: return nullptr;
    }
}
