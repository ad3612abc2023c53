#include "battle/Projectile.h"

#include <stdexcept>
#include <string>

#include "board/GameManager.h"
#include "board/MapManager.h"
#include "board/TetrisBase.h"

namespace projectile {

eng::Vec3 CellPos(int row, int col) {
    MapManager* map = MapManager::Instance;
    if (!map) throw std::runtime_error("no board");
    // Between games the grid holds no cells, and the teardown removes them one by one.
    if (row < 0 || row >= int(map->blockArr.size()) || col < 0 || col >= int(map->blockArr[size_t(row)].size()) ||
        !map->blockArr[size_t(row)][size_t(col)].Get())
        throw std::runtime_error("no board cell [" + std::to_string(row) + ", " + std::to_string(col) + "]");
    return map->GetBlockPos(row, col);
}

bool Step(eng::GameObject& obj, eng::Vec3 to, float dt) {
    eng::Vec3 at = obj.Position();
    eng::Vec3 d = to - at;
    float dist = d.Length();
    float reach = kSpeed * dt;
    obj.SetPosition(dist <= reach ? to : at + d * (reach / dist));
    if (eng::Vec3::Distance(obj.Position(), to) > kArrive) return false;
    obj.SetPosition(to);
    return true;
}

void Outline(bool show) {
    TetrisBase* piece = CurrentPiece();
    if (!piece || !MapManager::Instance || !MapManager::Instance->HasBoard()) return;
    if (show)
        piece->DrawFrame();
    else
        piece->WipeFrame();
}

}  // namespace projectile
