#pragma once
#include <functional>
#include <vector>

#include "board/BlockType.h"
#include "board/Rules.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/Defines.h"
#include "framework/SingleBase.h"

class Block;
class TetrisBase;

/// Owns the grid of cells: builds it, changes cell states for everyone, tears it down.
class MapManager : public SingleBase<MapManager> {
public:
    static constexpr std::string_view kName = "MapManager";
    std::string_view TypeName() const override { return kName; }

    /// [row][col]; empty (no rows) before the first game; all null between games. Weak handles:
    /// a cell removed by the teardown reads as null at once, so late projectiles can tell.
    std::vector<std::vector<eng::Ref<Block>>> blockArr;

    /// Builds a fresh board of empty cells under this object.
    void InitMap();
    /// Sets a cell's state (and the piece kind it shows, kept only by piece and stack cells) and
    /// refreshes its look at once.
    void ChangeType(int row, int col, BlockType type, int kind = kNoKind);
    /// Turns every cell covered by the piece into Static.
    void SetStatic(TetrisBase& t);
    /// Removes the cells one after another over 1.5 s, then empties the grid and calls `callback`.
    void DeleteAll(std::function<void()> callback = nullptr);
    /// World position of the cell's object.
    eng::Vec3 GetBlockPos(int row, int col) const;
    /// The state of a cell (for readers; Empty when there is no cell there).
    BlockType TypeAt(int row, int col) const;
    /// The piece kind a cell shows (kNoKind when there is no cell or it keeps none).
    int KindAt(int row, int col) const;
    /// Every cell draws its look again (the palette changed).
    void Repaint();
    /// True while a board of cells exists.
    bool HasBoard() const;
    /// True while the cell's object exists (the teardown removes them one by one).
    bool HasCell(int row, int col) const;
    /// The states of all cells, as the rules read them (Empty where there is no cell).
    rules::Grid Cells() const;
    /// Writes the states and kinds of `g` into the cells of rows `bottom` up to `top` (bottom row first, each
    /// row left to right) through ChangeType, every cell of them whether it changed or not.
    void WriteRows(const rules::Grid& g, int bottom, int top);

private:
    // Bumped by every InitMap and DeleteAll: a teardown overtaken by a newer one (the player went
    // back to the title during the end of a level) or by a new board leaves both alone and runs no
    // callback, so no stale victory or defeat screen opens and no new board is emptied.
    uint64_t boardEpoch_ = 0;
};
