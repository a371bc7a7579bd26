#pragma once
// MenuManager: the persistent owner of the seven menu screens. On creation it makes one copy of
// each menu template under a "Menus" parent that survives scene loads and opens the main menu; from
// then on menus are shown one at a time through a stack (open pushes, close pops).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FirstOneWins.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "menus/Menu.h"

namespace LevelManagement {

class MainMenu;
class SettingsMenu;
class CreditsScreen;
class GameMenu;
class PauseMenu;
class WinScreen;
class LevelSelectMenu;

class MenuManager : public engine::Component {
  public:
    /// The live manager, or nullptr.
    static MenuManager* Instance() { return _instance.Instance(); }

    /// On creation: the first manager creates the menus and survives loads; a later one destroys
    /// its own object before creating anything.
    void OnCreate() override;
    /// On destruction: clears Instance() when it is this manager.
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

    /// Hides every menu on the stack and shows `menuInstance` on top (pushed even when it is
    /// already on the stack). Opening a menu over the main menu first drops the entries beneath
    /// the main menu (they can no longer be reached: the main menu's back action quits), except
    /// for the main menu pushed onto a single main menu, so the stack stays bounded over any
    /// number of trips between the menus and the levels.
    void OpenMenu(Menu<>* menuInstance);
    /// Hides and removes the top menu and shows the one beneath it.
    void CloseMenu();

    /// The live menus of the stack, bottom first (the last is the visible one).
    std::vector<Menu<>*> MenuStack() const;
    /// The top of the stack when it is shown, or nullptr.
    Menu<>* TopVisibleMenu() const;
    /// The parent object of the menu copies.
    engine::SceneObject* MenuParent() const { return _menuParent.Get(); }

  private:
    void InitializeMenus();
    /// With the main menu on top, leaves it alone on the stack before `opening` is pushed
    /// (see OpenMenu).
    void DropEntriesBeneathTheMainMenu(const Menu<>* opening);
    /// The back key: the visible top menu's back control; false when no menu is shown.
    bool OnBackKey();

    engine::Ref<MainMenu> mainMenuPrefab;
    engine::Ref<SettingsMenu> settingsMenuPrefab;
    engine::Ref<CreditsScreen> creditsScreenPrefab;
    engine::Ref<GameMenu> gameMenuPrefab;
    engine::Ref<PauseMenu> pauseMenuPrefab;
    engine::Ref<WinScreen> winScreenPrefab;
    engine::Ref<LevelSelectMenu> levelSelectMenuPrefab;
    engine::Ref<engine::SceneObject> _menuParent;
    std::vector<engine::Ref<Menu<>>> _menuStack;

    static inline engine::FirstOneWins<MenuManager> _instance{engine::SceneLoads::Survive};
};

}  // namespace LevelManagement
