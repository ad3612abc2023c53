/*
 * Keeps one cell's picture, tint and mark in step with its type and kind. Awake finds the
 * renderers and stores the two pictures the states swap between; SetTypeToSp picks the picture and
 * ends in Paint, which picks the colour and the mark. Writing `type` or `kind` changes nothing on
 * screen until one of these two runs. Without a main renderer both do nothing, while a missing
 * "frame" or "mark" child only drops that part of the look.
 */
#include "board/Block.h"

#include "board/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tween.h"
#include "progress/RoleManaager.h"

namespace {
constexpr float kRockGrowSeconds = 0.15f;
constexpr const char* kRockSprite = "Icon/shitou";
constexpr const char* kFallbackKnight = "Icon/Knight_1";
}  // namespace

void Block::Awake() {
    sp = gameObject().GetComponent<eng::SpriteRenderer>();
    if (eng::GameObject* child = gameObject().Find("frame")) frame = child->GetComponent<eng::SpriteRenderer>();
    if (eng::GameObject* child = gameObject().Find("mark")) mark = child->GetComponent<eng::SpriteRenderer>();
    // Read before SetTypeToSp first replaces the renderer's picture: this is what an emptied cell
    // gets back.
    if (sp) normalSprite = sp->sprite;
    // Taken once: the board shows the soldier of the level current when the game began.
    if (RoleManaager::Instance())
        modelSprite = RoleManaager::Instance()->GetSpriteByKnight();
    else if (world().resources)
        modelSprite = world().resources->LoadSprite(kFallbackKnight);
}

void Block::Start() { SetTypeToSp(); }

// Only stores the state, leaving `kind` alone; Start or a later SetTypeToSp draws it.
void Block::Init(int row, int col, BlockType t) {
    type = t;
    RowIndex = row;
    ColIndex = col;
}

void Block::SetTypeToSp() {
    if (!sp) return;
    switch (type) {
        case BlockType::Empty: sp->sprite = normalSprite; break;
        case BlockType::Static:
            sp->sprite = modelSprite;
            // A filled cell can't be part of the landing outline. Empty leaves the frame alone,
            // because the outline lies over empty cells.
            HideFrame();
            break;
        case BlockType::Model: sp->sprite = modelSprite; break;
        case BlockType::Obstacle: {
            sp->SetSprite(kRockSprite);
            HideFrame();
            // The rock pops in; a second rock on the same cell replays the pop from nothing.
            eng::GameObject* obj = &gameObject();
            // The kill comes before Play, or it would take the new tween too. Without it, a pop
            // still running would go on writing its own scale against the new one.
            world().tweens().KillTweensOf(obj);
            obj->SetLocalScale({0, 0, 0});
            world().tweens().Play(eng::tw::Scale(obj, 1, kRockGrowSeconds));
            break;
        }
    }
    Paint();
}

void Block::Paint() {
    if (!sp) return;
    const BoardLook& look = Look();
    switch (type) {
        case BlockType::Empty: sp->color = look.empty; break;
        case BlockType::Static: sp->color = look.settled; break;
        case BlockType::Model: sp->color = look.falling; break;
        case BlockType::Obstacle: sp->color = look.rock; break;
    }
    if (!mark) return;
    const std::string want = MarkSprite(type, kind);
    if (want.empty()) {
        // `markShown_` is kept while the mark is hidden, so the same mark coming back only needs
        // enabling.
        mark->SetEnabled(false);
        return;
    }
    // A cell changes its mark's picture only when the mark changes (the piece redraws every step).
    if (want != markShown_) {
        mark->SetSprite(want);
        markShown_ = want;
    }
    // A mark that appears in the middle of a slide must start where the cell's picture is now, not
    // at its resting place.
    mark->offset = sp->offset;
    mark->SetEnabled(true);
}

void Block::SetDrawOffset(eng::Vec2 offset) {
    if (sp) sp->offset = offset;
    if (mark) mark->offset = offset;
}

std::string Block::MarkSprite(BlockType type, int kind) {
    // Kind 3 gives "Board/mark_3" on a Static cell and "Board/mark_3_falling" on a Model cell; a
    // rock gives an empty name whatever its kind.
    if (KindFor(type, kind) == kNoKind) return {};
    return "Board/mark_" + std::to_string(kind) + (type == BlockType::Model ? "_falling" : "");
}

void Block::ShowFrame() {
    if (frame) frame->SetEnabled(true);
}

void Block::HideFrame() {
    if (frame) frame->SetEnabled(false);
}
