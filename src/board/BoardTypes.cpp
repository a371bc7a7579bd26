/*
 * Ties each board component class to a string equal to its class name. Changing a string would
 * stop files that still hold the old name from finding their type.
 */
#include "board/BoardTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "board/Board.h"
#include "board/BoardDeadlock.h"
#include "board/BoardShuffler.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"

void RegisterBoardTypes(engine::TypeRegistry& registry) {
    registry.Add<BoardDeadlock>("BoardDeadlock");
    registry.Add<BoardShuffler>("BoardShuffler");
    registry.Add<Board>("Board");
    registry.Add<GamePiece>("GamePiece");
    registry.Add<Bomb>("Bomb");
    registry.Add<Collectible>("Collectible");
    registry.Add<Tile>("Tile");
}
