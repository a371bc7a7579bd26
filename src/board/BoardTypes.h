#pragma once
// Registration of the board's component types (the names scene and template files use).

namespace engine {
class TypeRegistry;
}

/// Registers Board, BoardDeadlock, BoardShuffler, GamePiece, Bomb, Collectible and Tile.
void RegisterBoardTypes(engine::TypeRegistry& registry);
