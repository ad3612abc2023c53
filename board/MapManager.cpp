/*
 * Builds the board as a grid of block objects, changes and reads their states, and takes them down
 * over time. After InitMap, states change through ChangeType, which sets state, kind and picture
 * together; Cells copies the board out and WriteRows brings a copy back. The handles are weak, so
 * readers check for a missing cell as well as a missing grid. DeleteAll only queues the teardown,
 * whose last step uses boardEpoch_ to tell whether the board is still its own.
 */
#include "board/MapManager.h"

#include "board/Block.h"
#include "board/TetrisBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "framework/SimpleFactory.h"

namespace {
constexpr float kCellVanishSeconds = 0.01f;

bool InGrid(int row, int col) { return rules::Grid::Inside(row, col); }

// Full size with null handles, unlike the grid without rows before the first InitMap, so any cell
// inside the board can be indexed between games.
std::vector<std::vector<eng::Ref<Block>>> EmptyGrid() {
    return std::vector<std::vector<eng::Ref<Block>>>(Defines::RowCount,
                                                     std::vector<eng::Ref<Block>>(Defines::ColCount));
}
}  // namespace

void MapManager::InitMap() {
    // Cells of an earlier board are not removed here: the end of every game tears the board down.
    ++boardEpoch_;
    blockArr = EmptyGrid();
    for (int row = 0; row < Defines::RowCount; ++row) {
        for (int col = 0; col < Defines::ColCount; ++col) {
            eng::GameObject* obj = SimpleFactory::CreateModel("block", &gameObject());
            // Rows run downwards: row 2, column 3 sits 3 offsets right of this object and 2 below
            // it. GetBlockPos repeats this formula for cells that are gone, so the two must agree.
            obj->SetLocalPosition({Defines::Offset * float(col), -Defines::Offset * float(row), 0});
            Block* block = obj->GetComponent<Block>();
            if (!block) block = obj->AddComponent<Block>();
            block->Init(row, col, BlockType::Empty);
            blockArr[size_t(row)][size_t(col)] = block;
        }
    }
}

void MapManager::ChangeType(int row, int col, BlockType type, int kind) {
    if (!InGrid(row, col) || blockArr.empty()) {
        eng::log::Error("MapManager: no cell [" + std::to_string(row) + "," + std::to_string(col) + "]");
        return;
    }
    // A cell already removed by the teardown has nothing left to show.
    if (Block* b = blockArr[size_t(row)][size_t(col)].Get()) {
        b->type = type;
        b->kind = KindFor(type, kind);
        b->SetTypeToSp();
    }
}

// Box cell [1][2] of a piece at row 5, column 3 settles board cell [6][5]; empty corners of the
// box leave the board as it is.
void MapManager::SetStatic(TetrisBase& t) {
    for (int i = 0; i < t.rowCount; ++i)
        for (int j = 0; j < t.colCount; ++j)
            if (t.blockArr[size_t(i)][size_t(j)] != BlockType::Empty)
                ChangeType(t.rowIndex + i, t.colIndex + j, BlockType::Static, t.TypeNumber());
}

// A cell already gone is replaced by an equal wait, so the length does not depend on how many
// cells are left.
void MapManager::DeleteAll(std::function<void()> callback) {
    eng::World& w = world();
    eng::Sequence& seq = w.tweens().NewSequence();
    // Row-major, top row first: the cells vanish one after another, 0.01 s each.
    for (auto& row : blockArr) {
        for (auto& cell : row) {
            // The steps keep their own handle to the object, since blockArr may hold a new board
            // by the time they run; an overtaken teardown still destroys only the cells it started
            // with.
            eng::Ref<eng::GameObject> obj = cell.Get() ? &cell->gameObject() : nullptr;
            if (eng::GameObject* o = obj.Get())
                seq.Append(eng::tw::Scale(o, 0, kCellVanishSeconds));
            else
                seq.AppendInterval(kCellVanishSeconds);
            seq.AppendCallback([&w, obj] {
                if (eng::GameObject* o = obj.Get()) w.Destroy(o);
            });
        }
    }
    eng::Ref<MapManager> self(this);
    uint64_t epoch = ++boardEpoch_;
    seq.AppendCallback([self, epoch, callback = std::move(callback)] {
        MapManager* m = self.Get();
        if (!m || m->boardEpoch_ != epoch) return;
        // Emptied before the callback, so that a board the callback builds with InitMap is not
        // wiped.
        m->blockArr = EmptyGrid();
        if (callback) callback();
    });
}

eng::Vec3 MapManager::GetBlockPos(int row, int col) const {
    if (InGrid(row, col) && !blockArr.empty())
        if (Block* b = blockArr[size_t(row)][size_t(col)].Get()) return b->gameObject().Position();
    // The cell is gone (teardown): where it stood.
    return gameObject().TransformPoint({Defines::Offset * float(col), -Defines::Offset * float(row), 0});
}

BlockType MapManager::TypeAt(int row, int col) const {
    if (!InGrid(row, col) || blockArr.empty()) return BlockType::Empty;
    Block* b = blockArr[size_t(row)][size_t(col)].Get();
    return b ? b->type : BlockType::Empty;
}

int MapManager::KindAt(int row, int col) const {
    if (!InGrid(row, col) || blockArr.empty()) return kNoKind;
    Block* b = blockArr[size_t(row)][size_t(col)].Get();
    return b ? b->kind : kNoKind;
}

void MapManager::Repaint() {
    for (auto& row : blockArr)
        for (auto& cell : row)
            if (Block* b = cell.Get()) b->Paint();
}

bool MapManager::HasCell(int row, int col) const {
    return InGrid(row, col) && !blockArr.empty() && blockArr[size_t(row)][size_t(col)].Get();
}

rules::Grid MapManager::Cells() const {
    rules::Grid g;
    for (int row = 0; row < Defines::RowCount; ++row)
        for (int col = 0; col < Defines::ColCount; ++col) g.Set(row, col, TypeAt(row, col), KindAt(row, col));
    return g;
}

// Row numbers grow downwards: bottom 5 and top 3 write rows 5, 4 and 3, and a bottom smaller than
// top writes nothing.
void MapManager::WriteRows(const rules::Grid& g, int bottom, int top) {
    for (int row = bottom; row >= top; --row)
        for (int col = 0; col < Defines::ColCount; ++col) ChangeType(row, col, g.At(row, col), g.KindAt(row, col));
}

// Looks at the handles and not at the grid's size, because a finished teardown leaves a full-size
// grid of nulls.
bool MapManager::HasBoard() const {
    for (auto& row : blockArr)
        for (auto& cell : row)
            if (cell.Get()) return true;
    return false;
}
