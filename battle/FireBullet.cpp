#include "battle/FireBullet.h"

#include <exception>

#include "battle/Projectile.h"
#include "board/MapManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "framework/Defines.h"
#include "framework/SimpleFactory.h"

void FireBullet::Awake() {
    colIndex = world().Rng().Range(0, Defines::ColCount - 1);
    rowIndex = 1;
    try {
        gameObject().SetPosition(projectile::CellPos(0, colIndex));
    } catch (const std::exception&) {
        // No board to aim at: the first frame finds the same and removes the bullet.
    }
}

void FireBullet::Update(float dt) {
    try {
        movePos = projectile::CellPos(rowIndex, colIndex);
        if (projectile::Step(gameObject(), movePos, dt)) Arrive();
    } catch (const std::exception& e) {
        eng::log::Debug(std::string("fire bullet removed: ") + e.what());
        world().Destroy(&gameObject());
    }
}

void FireBullet::Arrive() {
    MapManager* map = MapManager::Instance;
    if (map->TypeAt(rowIndex, colIndex) == BlockType::Static) {
        projectile::Outline(false);
        map->ChangeType(rowIndex, colIndex, BlockType::Empty);
        projectile::Outline(true);
        SimpleFactory::CreateModel("boom", nullptr, movePos);
    }
    ++rowIndex;
    if (rowIndex > Defines::RowCount - 1) world().Destroy(&gameObject());
}
