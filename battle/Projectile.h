#pragma once
#include <functional>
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
/// One frame of the flight of the projectile `self` towards the board cell (row, col): `movePos` is
/// refreshed to the cell's position, the projectile moves towards it and, once there, `arrive` runs.
/// With the cell gone (the board taken away under it), or when the frame's work fails, the projectile
/// destroys itself.
void Fly(eng::Component& self, int row, int col, eng::Vec3& movePos, float dt, const std::function<void()>& arrive);
/// Hides the falling piece's landing outline (false) or shows it again (true), when there is a piece.
void Outline(bool show);

}  // namespace projectile
