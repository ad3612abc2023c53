#pragma once
#include <memory>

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
    /// Settled cells are tinted yellow: 255, 235, 4.
    static constexpr eng::Color kStaticColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    void Awake() override;
    void Start() override;

    BlockType type = BlockType::Empty;
    int RowIndex = 0;
    int ColIndex = 0;
    eng::SpriteRenderer* sp = nullptr;
    /// The landing-outline marker: the picture of the child "frame".
    eng::SpriteRenderer* frame = nullptr;
    std::shared_ptr<eng::Sprite> normalSprite;
    std::shared_ptr<eng::Sprite> modelSprite;

    void Init(int row, int col, BlockType t);
    /// Refreshes the picture, colour and marker from `type`.
    void SetTypeToSp();
    void ShowFrame();
    void HideFrame();
};
