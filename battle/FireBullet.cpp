/*
 * Burns the settled blocks of one random column from row 1 down. Awake picks the column, the base
 * Update flies to each cell, and Arrive moves the target one row on until the bullet leaves the
 * board.
 */
#include "battle/FireBullet.h"

#include "battle/Projectile.h"
#include "board/BoardFx.h"
#include "board/MapManager.h"
#include "engine/core/World.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"

void FireBullet::Awake() {
    colIndex = world().Rng().Range(0, Defines::ColCount - 1);
    rowIndex = 1;
    // With no board to aim at, the first frame finds the same and removes the bullet.
    if (auto at = projectile::CellPos(0, colIndex)) gameObject().SetPosition(*at);
}

void FireBullet::Arrive() {
    // Used without a null check because Update calls this only after CellPos has found the cell.
    MapManager* map = MapManager::Instance();
    if (map->TypeAt(rowIndex, colIndex) == BlockType::Static) {
        projectile::Outline(false);
        map->ChangeType(rowIndex, colIndex, BlockType::Empty);
        projectile::Outline(true);
        SimpleFactory::CreateModel("boom", nullptr, movePos);
        if (BoardFx* fx = BoardFx::Of()) fx->StruckCell(rowIndex, colIndex, BlockType::Static);
    }
    ++rowIndex;
    if (rowIndex > Defines::RowCount - 1) world().Destroy(&gameObject());
}
