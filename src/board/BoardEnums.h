#pragma once
// The enumerations that classify what lies on the board: a piece's colour, a bomb's kind and a
// cell's kind. Stored as 32-bit integers; scene files name them by these names.

#include <cstdint>

#include "engine/reflect/Enum.h"

/// The colour of a piece. Two pieces match when their values are equal and not None; Wild
/// matches only Wild; collectibles carry None.
enum class MatchValue : int32_t { Yellow = 0, Blue, Magenta, Orange, Green, Teal, Red, Cyan, Wild, None };
ENGINE_ENUM(MatchValue, Yellow, Blue, Magenta, Orange, Green, Teal, Red, Cyan, Wild, None)

/// What a bomb clears when it is cleared itself (Color acts only when swapped).
enum class BombType : int32_t { None = 0, Column, Row, Adjacent, Color };
ENGINE_ENUM(BombType, None, Column, Row, Adjacent, Color)

/// The kind of a cell: Normal holds a piece, Obstacle never receives one, Breakable loses a level
/// of hardness each time a piece on it is cleared.
enum class TileType : int32_t { Normal = 0, Obstacle, Breakable };
ENGINE_ENUM(TileType, Normal, Obstacle, Breakable)
