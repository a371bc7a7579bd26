#pragma once
// GameMenu: the in-game menu with the pause button. It hides itself each time it is opened and the
// level shows it (Aparece) when play begins, so a level that never calls Aparece keeps its own
// pause control on every trip.

#include "menus/Menu.h"

namespace LevelManagement {

class GameMenu : public Menu<GameMenu> {
  public:
    /// On first activation: hides its own object.
    void OnStart() override;
    /// Every later opening hides it again (the first one is hidden by OnStart).
    void OnOpened() override;
    void Reflect(engine::Reflector& r) override;

    /// Shows the menu.
    void Aparece();
    /// Stops scaled time and opens the pause menu.
    void OnPausePressed();
    /// The back key during play pauses the game.
    void OnBackKey() override { OnPausePressed(); }

  private:
    bool _started = false;
};

}  // namespace LevelManagement
