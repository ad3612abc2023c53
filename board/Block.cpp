#include "board/Block.h"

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
    if (sp) normalSprite = sp->sprite;
    // Taken once: the board shows the soldier of the level current when the game began.
    if (RoleManaager::Instance())
        modelSprite = RoleManaager::Instance()->GetSpriteByKnight();
    else if (world().resources)
        modelSprite = world().resources->LoadSprite(kFallbackKnight);
}

void Block::Start() { SetTypeToSp(); }

void Block::Init(int row, int col, BlockType t) {
    type = t;
    RowIndex = row;
    ColIndex = col;
}

void Block::SetTypeToSp() {
    if (!sp) return;
    switch (type) {
        case BlockType::Empty:
            sp->sprite = normalSprite;
            sp->color = eng::Color::White();
            break;
        case BlockType::Static:
            sp->color = kStaticColor;
            sp->sprite = modelSprite;
            HideFrame();
            break;
        case BlockType::Model:
            sp->sprite = modelSprite;
            sp->color = eng::Color::White();
            break;
        case BlockType::Obstacle: {
            sp->SetSprite(kRockSprite);
            sp->color = eng::Color::White();
            HideFrame();
            // The rock pops in; a second rock on the same cell replays the pop from nothing.
            eng::GameObject* obj = &gameObject();
            world().tweens().KillTweensOf(obj);
            obj->SetLocalScale({0, 0, 0});
            world().tweens().Play(eng::tw::Scale(obj, 1, kRockGrowSeconds));
            break;
        }
    }
}

void Block::ShowFrame() {
    if (frame) frame->SetEnabled(true);
}

void Block::HideFrame() {
    if (frame) frame->SetEnabled(false);
}
