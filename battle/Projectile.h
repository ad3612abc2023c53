#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

/// Shared flight of the boss's projectiles, which travel cell by cell down one board column.
namespace projectile {

/// World units per second.
constexpr float kSpeed = 15.0f;
/// Closer than this (world units) to its cell, a projectile has arrived.
constexpr float kArrive = 0.02f;

/// World position of the board cell; throws std::runtime_error when there is no such cell (board gone).
eng::Vec3 CellPos(int row, int col);
/// Moves `obj` straight towards `to` by at most kSpeed x dt; true when it has arrived (then it sits
/// exactly on `to`).
bool Step(eng::GameObject& obj, eng::Vec3 to, float dt);
/// Hides the falling piece's landing outline (false) or shows it again (true), when there is a piece.
void Outline(bool show);

}  // namespace projectile
