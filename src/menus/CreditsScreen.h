#pragma once
// CreditsScreen: who made the game; its back action closes it.

#include "menus/Menu.h"

namespace LevelManagement {

class CreditsScreen : public Menu<CreditsScreen> {};

}  // namespace LevelManagement
