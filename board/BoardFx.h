#pragma once
#include <memory>
#include <vector>

#include "board/BlockType.h"
#include "board/Rules.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class Block;

/// What the player sees of the board's changes beyond each cell's own look: cleared rows that flash
/// and dissolve while the rows above fall into place, struck cells lighting up, the stack's rise, the
/// cells a coming blow will strike. It lives on an object of its own laid over the board ("BoardFx",
/// the board's place and scale), which holds its pictures, so the board keeps only its cells. Drawing
/// only: it never changes a cell's state, draws no game random number and never moves a cell's object;
/// a cell's picture is nudged through its draw offset and lands back on its place.
class BoardFx : public eng::Component {
public:
    BoardFx() { updates_ = false; }
    std::string_view TypeName() const override { return "BoardFx"; }
    /// Only while cells are marked: the marks throb.
    void Update(float dt) override;

    /// The board's effects (made the first time); nullptr without a board manager.
    static BoardFx* Of();
    /// The board's effects if they have been made, else nullptr (makes nothing).
    static BoardFx* Find();

    /// One lock cleared `rows` (bottom first, as found); `before` is the board as it was before the
    /// rows were taken out. The rows flash and dissolve into sparks, and what lay above falls into place.
    void LinesCleared(const std::vector<int>& rows, const rules::Grid& before);
    /// Something struck the board, which was `before` and is now as it is: every changed cell lights
    /// up, and what left a cell dissolves from it.
    void Struck(const rules::Grid& before);
    /// One cell struck (a projectile's arrival): it held `was` before.
    void StruckCell(int row, int col, BlockType was);
    /// The stack moved up one row: it rises into place from a row lower.
    void Risen();
    /// Everything from row `rows` down took the state of the cell `rows` above (the bomb): it falls
    /// into place from there.
    void Dropped(int rows);
    /// Pictures of the cells a coming blow will strike (hatched) and of the columns it will come down
    /// (chevrons in every row of the column), over the board until Unmark, in the warnings' colours;
    /// `cells` as (row, col). A second call replaces the marks.
    void Mark(const std::vector<rules::Place>& cells, const std::vector<int>& columns = {});
    void Unmark();
    /// The piece was dropped `rows` rows down to where it lies now: a streak down each of its columns
    /// from where it was to the landing, and its lowest cells light up.
    void HardDropped(int rows);
    /// A blow struck the whole row `row` (also an empty one): a slash across it, and its cells light up.
    void RowStruck(int row);
    /// The slow holds (true) or ends: the board is washed cool, and a band of light falls down it at the
    /// slowed pace, one row per fall interval (`interval` seconds).
    void Slowed(bool on, float interval = 1);

    /// Seconds a cleared row takes to flash and dissolve.
    static constexpr float kClearSeconds = 0.3f;

private:
    struct Slide;
    /// Draws each block's picture `from` away from its place at once, then brings them all home over
    /// `seconds` after `delay`; a slide still running lands at once first.
    void SlideHome(std::vector<std::pair<eng::Ref<Block>, eng::Vec2>> moves, float delay, float seconds,
                   eng::Ease ease);
    /// A picture of what a cell held (`was`), over the cell, flashing and shrinking away.
    void Dissolve(int row, int col, BlockType was, float delay, std::vector<eng::Ref<eng::GameObject>>& out);
    /// World units from one row to the next.
    float RowStep() const;

    /// A picture over the board at the middle of the cells (rows r0..r1, cols c0..c1), `seconds` long: it
    /// flashes in and fades.
    eng::GameObject* Flare(const char* sprite, int r0, int c0, int r1, int c1, float seconds, eng::Color color);
    void Follow();

    std::shared_ptr<Slide> slide_;
    std::vector<eng::Ref<eng::GameObject>> marks_;
    std::vector<const char*> markKinds_;  // the picture each mark shows
    size_t marksShown_ = 0;
    eng::Ref<eng::GameObject> wash_, band_;
    float slowInterval_ = 1;
};
