#pragma once
#include <memory>
#include <string>

#include "board/BlockType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class SpriteRenderer;
struct Sprite;
}  // namespace eng

/// One board cell's object: its state and the look that follows from it.
class Block : public eng::Component {
public:
    Block() { updates_ = false; }
    std::string_view TypeName() const override { return "Block"; }
    void Awake() override;
    void Start() override;

    BlockType type = BlockType::Empty;
    /// The piece kind the cell shows (BlockType.h), set with `type` by MapManager::ChangeType.
    int kind = kNoKind;
    int RowIndex = 0;
    int ColIndex = 0;
    eng::SpriteRenderer* sp = nullptr;
    /// The landing-outline marker: the picture of the child "frame".
    eng::SpriteRenderer* frame = nullptr;
    /// The kind's mark: the picture of the child "mark", shown on piece and stack cells.
    eng::SpriteRenderer* mark = nullptr;
    std::shared_ptr<eng::Sprite> normalSprite;
    std::shared_ptr<eng::Sprite> modelSprite;

    void Init(int row, int col, BlockType t);
    /// Refreshes the picture, colour and marker from `type`.
    void SetTypeToSp();
    /// Draws the colour and the mark of the cell's state again in the palette in force (no pop).
    void Paint();
    /// Draws the cell's picture and its mark `offset` away from their place (the board's slides).
    void SetDrawOffset(eng::Vec2 offset);
    /// The picture of kind `kind`'s mark: solid on the stack, hollow on the falling piece; empty for
    /// any other cell.
    static std::string MarkSprite(BlockType type, int kind);
    void ShowFrame();
    void HideFrame();

private:
    std::string markShown_;  // the mark's picture now
};
