/*
 * Flies a projectile from cell to cell down its column. Each frame Update looks the target cell up
 * again, since the board can vanish in mid-flight, moves towards it with Step and calls the
 * subclass's Arrive on contact; Arrive sets the next row or destroys the object.
 */
#include "battle/Projectile.h"

#include <exception>
#include <string>

#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/TetrisBase.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace projectile {

std::optional<eng::Vec3> CellPos(int row, int col) {
    MapManager* map = MapManager::Instance();
    // Between games the grid holds no cells, and the teardown removes them one by one.
    if (!map || !map->HasCell(row, col)) return std::nullopt;
    return map->GetBlockPos(row, col);
}

bool Step(eng::GameObject& obj, eng::Vec3 to, float dt) {
    eng::Vec3 at = obj.Position();
    eng::Vec3 d = to - at;
    float dist = d.Length();
    float reach = kSpeed * dt;
    // Snapping when the target is within reach prevents overshoot and a division by zero at
    // distance 0. With dt 0.02 the reach is 0.3, so a target 1 unit away is approached by 0.3.
    obj.SetPosition(dist <= reach ? to : at + d * (reach / dist));
    if (eng::Vec3::Distance(obj.Position(), to) > kArrive) return false;
    obj.SetPosition(to);
    return true;
}

void Outline(bool show) {
    TetrisBase* piece = CurrentPiece();
    if (!piece || !MapManager::Instance() || !MapManager::Instance()->HasBoard()) return;
    if (show)
        piece->DrawFrame();
    else
        piece->WipeFrame();
}

}  // namespace projectile

void Projectile::Update(float dt) {
    std::optional<eng::Vec3> to = projectile::CellPos(rowIndex, colIndex);
    if (!to) {
        eng::log::Debug(std::string(TypeName()) + " removed: no board cell [" + std::to_string(rowIndex) + ", " +
                        std::to_string(colIndex) + "]");
        world().Destroy(&gameObject());
        return;
    }
    // Set before Arrive, which places its effects at this position.
    movePos = *to;
    try {
        if (projectile::Step(gameObject(), movePos, dt)) Arrive();
    } catch (const std::exception& e) {
        eng::log::Warning(std::string(TypeName()) + " removed: " + e.what());
        world().Destroy(&gameObject());
    }
}
