#pragma once
// LevelCounter: which counter limits a level, the seconds left or the moves left.

#include "engine/reflect/Enum.h"

enum class LevelCounter { Timer = 0, Moves = 1 };
ENGINE_ENUM(LevelCounter, Timer, Moves)
