#include "battle/FallStone.h"

#include "battle/Projectile.h"
#include "board/BoardFx.h"
#include "board/MapManager.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/AudioManager.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"

void FallStone::SetIndex(int col) {
    colIndex = col;
    rowIndex = 1;
    // With no board to drop onto, the first frame finds the same and removes the stone.
    if (auto at = projectile::CellPos(0, col)) gameObject().SetPosition(*at);
}

void FallStone::Arrive() {
    MapManager* map = MapManager::Instance();
    int next = rowIndex + 1;
    if (map->TypeAt(rowIndex, colIndex) == BlockType::Empty &&
        (next > Defines::RowCount - 1 || IsBlocking(map->TypeAt(next, colIndex)))) {
        projectile::Outline(false);
        map->ChangeType(rowIndex, colIndex, BlockType::Obstacle);
        projectile::Outline(true);
        // The stone is heard and felt where it lands, not only when it was thrown.
        sound::Effect("stone_land");
        eng::fx::Shake(world(), 0.05f, 0.2f);
        if (BoardFx* fx = BoardFx::Of()) fx->StruckCell(rowIndex, colIndex, BlockType::Empty);
        world().Destroy(&gameObject());
        return;
    }
    rowIndex = next;
    if (next > Defines::RowCount - 1) {
        // Through to the bottom without a place to settle: it crumbles away there, not into nothing.
        world().Guard("FallStone chips", [&] { SimpleFactory::CreateModel("fx_debris", nullptr, movePos); });
        world().Destroy(&gameObject());
        return;
    }
    // A stone passes through what is not empty (the falling piece, a settled column): drawn faint there,
    // it is seen to pass behind rather than to break it.
    if (auto* sr = gameObject().GetComponent<eng::SpriteRenderer>())
        sr->color.a = map->TypeAt(next, colIndex) == BlockType::Empty ? 1.0f : 0.45f;
}
