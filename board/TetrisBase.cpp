#include "board/TetrisBase.h"

#include "board/Block.h"
#include "board/MapManager.h"
#include "board/Rules.h"

namespace {
MapManager* Map() { return MapManager::Instance(); }

// The cells as the rules read them; with no board nothing blocks.
rules::Grid Cells() { return Map() ? Map()->Cells() : rules::Grid{}; }

bool InGrid(int row, int col) { return rules::Grid::Inside(row, col); }

void SetShape(TetrisBase& t, rules::Shape m) {
    t.rowCount = int(m.size());
    t.colCount = m.empty() ? 0 : int(m[0].size());
    t.blockArr = std::move(m);
}
}  // namespace

int TetrisBase::CellCount() const { return rules::CellCount(blockArr); }

void TetrisBase::DrawMe() {
    if (!Map()) return;
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j)
            if (BlockType b = blockArr[size_t(i)][size_t(j)]; b != BlockType::Empty)
                Map()->ChangeType(rowIndex + i, colIndex + j, b, TypeNumber());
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
    const int landing = rules::LandingRow(map->Cells(), blockArr, {rowIndex, colIndex});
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

bool TetrisBase::IsCanMove(int row, int col) { return rules::Fits(Cells(), blockArr, {row, col}); }

bool TetrisBase::IsCanMove(Direction dir) {
    // A piece without cells would fall for ever; it has nowhere to go.
    if (CellCount() == 0) return false;
    const rules::Place step = rules::StepOf(dir);
    return rules::FitsInside(Cells(), blockArr, {rowIndex + step.row, colIndex + step.col});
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
    // No other place is tried: a turn that does not fit just does not happen.
    std::optional<rules::Piece> turned = rules::Turn(Cells(), blockArr, {rowIndex, colIndex});
    if (!turned) return;
    WipeMe();
    WipeFrame();
    SetShape(*this, std::move(turned->shape));
    rowIndex = turned->at.row;
    colIndex = turned->at.col;
    DrawMe();
    DrawFrame();
}

void Tetris_T::Init() { SetShape(*this, rules::StartShape(0)); }

void Tetris_I::Init() { SetShape(*this, rules::StartShape(1)); }

void Tetris_O::Init() { SetShape(*this, rules::StartShape(2)); }

void Tetris_Z::Init() { SetShape(*this, rules::StartShape(3)); }

void Tetris_L::Init() { SetShape(*this, rules::StartShape(4)); }

void Tetris_Z_Mirror::Init() { SetShape(*this, rules::StartShape(5)); }

void Tetris_L_Mirror::Init() { SetShape(*this, rules::StartShape(6)); }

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
