#pragma once
// GameMenu: the in-game menu with the pause button. It hides itself each time it is opened and the
// level shows it (Aparece) when play begins, so a level that never calls Aparece keeps its own
// pause control on every trip.

#include "menus/Menu.h"

namespace LevelManagement {

class GameMenu : public Menu<GameMenu> {
  public:
    /// On first activation: hides its own object, unless an opening has hidden it already.
    void OnStart() override;
    /// Every opening hides it at once, the first one too.
    void OnOpened() override;
    void Reflect(engine::Reflector& r) override;

    /// Shows the menu.
    void Aparece();
    /// Stops scaled time and opens the pause menu.
    void OnPausePressed();
    /// The back key during play pauses the game.
    void OnBackKey() override { OnPausePressed(); }

  private:
    bool _hidden = false;  // hidden once, by an opening or the first activation
};

}  // namespace LevelManagement
