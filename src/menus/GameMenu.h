#pragma once
// GameMenu: the in-game menu with the pause button. It hides itself the first time it is opened and
// the level shows it (Aparece) when play begins.

#include "menus/Menu.h"

namespace LevelManagement {

class GameMenu : public Menu<GameMenu> {
  public:
    /// On first activation: hides its own object.
    void OnStart() override;
    void Reflect(engine::Reflector& r) override;

    /// Shows the menu.
    void Aparece();
    /// Stops scaled time and opens the pause menu.
    void OnPausePressed();
    /// The back key during play pauses the game.
    void OnBackKey() override { OnPausePressed(); }
};

}  // namespace LevelManagement
