#pragma once

/// The state of one board cell. Blocking means Static or Obstacle; only Static makes a row full.
enum class BlockType : int { Empty = 0, Static = 1, Model = 2, Obstacle = 3 };

/// A step of the falling piece.
enum class Direction : int { None = 0, Right = 1, Left = 2, Down = 3 };

inline bool IsBlocking(BlockType t) { return t == BlockType::Static || t == BlockType::Obstacle; }

/// The piece kind a cell shows (its type number 0..6: T, I, O, Z, L, mirrored Z, mirrored L), kept by the
/// falling piece's and the settled cells so each wears its kind's mark; kNoKind for every other cell
/// (and for a settled cell the game made without a piece). Drawing only: no rule reads it.
inline constexpr int kNoKind = -1;
inline constexpr int kKindCount = 7;
/// Only the piece's and the stack's cells keep a kind.
inline bool KeepsKind(BlockType t) { return t == BlockType::Static || t == BlockType::Model; }
/// `kind` when a cell of state `t` keeps it and it names a kind, else kNoKind.
inline int KindFor(BlockType t, int kind) { return KeepsKind(t) && kind >= 0 && kind < kKindCount ? kind : kNoKind; }
