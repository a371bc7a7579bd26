#pragma once
// PauseMenu: the menu shown over a paused level (resume, restart, main menu, quit). Pause2 is a
// pause panel with the same actions that is not a menu of the stack.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/Menu.h"

namespace LevelManagement {

class PauseMenu : public Menu<PauseMenu> {
  public:
    void Reflect(engine::Reflector& r) override;

    /// At time scale 1: pauses and shows the buttons and the image; at 0: resumes and hides them;
    /// at any other scale nothing happens.
    void Pause();
    /// Time scale back to 1; closes the top menu.
    void OnResumePressed();
    /// Time scale back to 1; loads the active scene again; closes the top menu.
    void OnRestartPressed();
    /// Time scale back to 1; loads the main menu scene and opens the main menu.
    void OnMainMenuPressed();
    void OnQuitPressed();
    /// The back key resumes the game.
    void OnBackKey() override { OnResumePressed(); }

    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Image> img;
};

// A level's pause panel: its pause control and its resume button both call Pause() (which toggles
// the time scale and shows or hides `buttons` and `img`), so it works however the level was
// started, with or without the menus.
class Pause2 : public engine::Component {
  public:
    /// On creation: the back key toggles the pause while no menu is showing (menus keep it). With
    /// a `pauseControl` set, the back key pauses only while that control shows (it always resumes).
    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    /// As PauseMenu::Pause().
    void Pause();
    /// Time scale back to 1; closes the pause menu when it is the top menu (never another menu).
    void OnResumePressed();
    /// Time scale back to 1; loads the active scene again; closes a pause menu on top.
    void OnRestartPressed();
    void OnQuitPressed();

    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Image> img;
    /// The control that pauses (none: the back key always may).
    engine::Ref<engine::SceneObject> pauseControl;
};

}  // namespace LevelManagement
