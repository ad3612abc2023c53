#include "battle/FallStone.h"

#include <exception>

#include "battle/Projectile.h"
#include "board/MapManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "framework/Defines.h"

void FallStone::SetIndex(int col) {
    colIndex = col;
    rowIndex = 1;
    try {
        gameObject().SetPosition(projectile::CellPos(0, col));
    } catch (const std::exception&) {
        // No board to drop onto: the first frame finds the same and removes the stone.
    }
}

void FallStone::Update(float dt) {
    try {
        movePos = projectile::CellPos(rowIndex, colIndex);
        if (projectile::Step(gameObject(), movePos, dt)) Arrive();
    } catch (const std::exception& e) {
        eng::log::Debug(std::string("falling stone removed: ") + e.what());
        world().Destroy(&gameObject());
    }
}

void FallStone::Arrive() {
    MapManager* map = MapManager::Instance;
    int next = rowIndex + 1;
    if (map->TypeAt(rowIndex, colIndex) == BlockType::Empty &&
        (next > Defines::RowCount - 1 || IsBlocking(map->TypeAt(next, colIndex)))) {
        projectile::Outline(false);
        map->ChangeType(rowIndex, colIndex, BlockType::Obstacle);
        projectile::Outline(true);
        world().Destroy(&gameObject());
        return;
    }
    rowIndex = next;
    if (next > Defines::RowCount - 1) world().Destroy(&gameObject());
}
