#pragma once
// Registration of the board's component types (the names scene and template files use).

#include "engine/reflect/TypeRegistry.h"

/// Registers Board, BoardDeadlock, BoardShuffler, GamePiece, Bomb, Collectible and Tile.
void RegisterBoardTypes(engine::TypeRegistry& registry);
