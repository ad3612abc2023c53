#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

/// Shared flight of the boss's projectiles, which travel cell by cell down one board column.
namespace projectile {

/// World units per second.
constexpr float kSpeed = 15.0f;
/// Closer than this (world units) to its cell, a projectile has arrived.
constexpr float kArrive = 0.02f;

/// World position of the board cell, or nullopt when there is no such cell: no board, or the teardown at
/// the end of a level has already removed it.
std::optional<eng::Vec3> CellPos(int row, int col);
/// Moves `obj` straight towards `to` by at most kSpeed x dt; true when it has arrived (then it sits
/// exactly on `to`).
bool Step(eng::GameObject& obj, eng::Vec3 to, float dt);
/// Hides the falling piece's landing outline (false) or shows it again (true), when there is a piece.
void Outline(bool show);

}  // namespace projectile

/// Base of the boss's projectiles (the fire bullet and the falling stone): its column, the row of the
/// cell it heads for and that cell's world position. Each frame it moves towards the cell and, once
/// there, applies its own arrival rule. With the cell gone (the board taken away under it), or when the
/// frame's work fails, the projectile destroys itself.
class Projectile : public eng::Component {
public:
    void Update(float dt) override;

    int Column() const { return colIndex; }
    int Row() const { return rowIndex; }

protected:
    /// What the projectile does on reaching the cell (rowIndex, colIndex).
    virtual void Arrive() = 0;

    int colIndex = 0;
    int rowIndex = 0;
    eng::Vec3 movePos{};
};
