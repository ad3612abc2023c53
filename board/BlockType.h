#pragma once

/// The state of one board cell. Blocking means Static or Obstacle; only Static makes a row full.
enum class BlockType : int { Empty = 0, Static = 1, Model = 2, Obstacle = 3 };

/// A step of the falling piece.
enum class Direction : int { None = 0, Right = 1, Left = 2, Down = 3 };

inline bool IsBlocking(BlockType t) { return t == BlockType::Static || t == BlockType::Obstacle; }
