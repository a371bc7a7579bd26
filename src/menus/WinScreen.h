#pragma once
// WinScreen: shown after a won level: next level, play again, or back to the main menu.

#include "menus/Menu.h"

namespace LevelManagement {

class WinScreen : public Menu<WinScreen> {
  public:
    void Reflect(engine::Reflector& r) override;

    /// Closes the top menu, then loads the next scene of the build list.
    void OnNextLevelPressed();
    /// Closes the top menu, then loads the active scene again.
    void OnRestartPressed();
    /// Loads the main menu scene and opens the main menu; no menu is closed.
    void OnMainMenuPressed();
    /// The back key goes to the main menu.
    void OnBackKey() override { OnMainMenuPressed(); }
};

}  // namespace LevelManagement
