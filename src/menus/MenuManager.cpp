/*
 * Creates the menu copies and moves between them through _menuStack, whose last entry is the one
 * meant to be visible. OpenMenu trims, hides, shows, pushes and then notifies; CloseMenu pops and
 * shows the entry beneath. The back key goes to the top menu's own handler, which by default leads
 * back to CloseMenu. Entries are references that can become null when a menu is destroyed, so each
 * use checks them.
 */
#include "menus/MenuManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/EventSystem.h"
#include "menus/CreditsScreen.h"
#include "menus/GameMenu.h"
#include "menus/LevelSelectMenu.h"
#include "menus/MainMenu.h"
#include "menus/PauseMenu.h"
#include "menus/SettingsMenu.h"
#include "menus/WinScreen.h"

namespace LevelManagement {

void MenuManager::OnCreate() {
    // Without this return, a second manager would build another set of menus and add another back
    // listener.
    if (!_instance.Claim(*this)) return;
    InitializeMenus();
    engine::EventSystem::Of(GetWorld()).AddBackListener(this, [this] { return OnBackKey(); });
}

bool MenuManager::OnBackKey() {
    Menu<>* top = TopVisibleMenu();
    if (!top) return false;
    top->OnBackKey();
    return true;
}

void MenuManager::OnDestroy() {
    _instance.Release(*this);
}

void MenuManager::Reflect(engine::Reflector& r) {
    r.Field("mainMenuPrefab", mainMenuPrefab);
    r.Field("settingsMenuPrefab", settingsMenuPrefab);
    r.Field("creditsScreenPrefab", creditsScreenPrefab);
    r.Field("gameMenuPrefab", gameMenuPrefab);
    r.Field("pauseMenuPrefab", pauseMenuPrefab);
    r.Field("winScreenPrefab", winScreenPrefab);
    r.Field("levelSelectMenuPrefab", levelSelectMenuPrefab);
    r.Field("_menuParent", _menuParent);
}

void MenuManager::InitializeMenus() {
    if (!_menuParent) _menuParent = engine::Ref<engine::SceneObject>(GetWorld().CreateObject("Menus"));
    // The copies are made as children of this object, so this one mark keeps them all through
    // scene loads.
    _menuParent->MarkSurviveLoads();

    // The templates in their declared order; empty ones are skipped.
    auto create = [this]<typename M>(const engine::Ref<M>& prefab) {
        if (!prefab) return;
        engine::SceneObject* copy = engine::Instantiate(prefab->Object(), _menuParent.Get());
        M* menu = copy->GetComponent<M>();
        // The main menu's copy goes through OpenMenu and becomes the first stack entry. The others
        // are hidden without being pushed and wait for their own Open.
        if (prefab == mainMenuPrefab) {
            OpenMenu(menu);
        } else {
            copy->SetActive(false);
        }
    };
    create(mainMenuPrefab);
    create(settingsMenuPrefab);
    create(creditsScreenPrefab);
    create(gameMenuPrefab);
    create(pauseMenuPrefab);
    create(winScreenPrefab);
    create(levelSelectMenuPrefab);
}

void MenuManager::OpenMenu(Menu<>* menuInstance) {
    if (!menuInstance) {
        engine::Log::Info("MENUMANAGER OpenMenu ERROR: invalid menu");
        return;
    }
    // Has to run before the push, because it decides by which menu is on top now.
    DropEntriesBeneathTheMainMenu(menuInstance);
    // Hiding comes before showing because the menu being opened may already be on the stack and
    // would otherwise be hidden again.
    for (auto it = _menuStack.rbegin(); it != _menuStack.rend(); ++it)
        if (Menu<>* menu = it->Get()) menu->Object().SetActive(false);
    menuInstance->Object().SetActive(true);
    _menuStack.emplace_back(menuInstance);
    menuInstance->OnOpened();
}

void MenuManager::DropEntriesBeneathTheMainMenu(const Menu<>* opening) {
    // Also guards the size() - 2 index below.
    if (_menuStack.size() < 2) return;
    const Menu<>* main = MainMenu::Instance();
    if (!main || _menuStack.back().Get() != main) return;
    // The main menu pushed onto itself once (the return from a level) keeps what lies beneath;
    // any other opening over the main menu starts a new trip from it.
    const bool mainBeneath = _menuStack[_menuStack.size() - 2].Get() == main;
    // Opening select on [main, select, game, main] trims to [main], giving [main, select]. Opening
    // main on that same stack trims nothing and gives [main, select, game, main, main]; the next
    // opening then trims it to [main].
    if (opening == main && !mainBeneath) return;
    _menuStack.erase(_menuStack.begin(), _menuStack.end() - 1);
}

void MenuManager::CloseMenu() {
    if (_menuStack.empty()) {
        engine::Log::Warning("MENUMANAGER CloseMenu ERROR: No menus in stack!");
        return;
    }
    // Copied first, since pop_back destroys the entry. Hiding the top before showing the next
    // matters when both are the same menu, as in [main, main].
    engine::Ref<Menu<>> top = _menuStack.back();
    _menuStack.pop_back();
    if (top) top->Object().SetActive(false);
    if (!_menuStack.empty())
        if (Menu<>* next = _menuStack.back().Get()) next->Object().SetActive(true);
}

std::vector<Menu<>*> MenuManager::MenuStack() const {
    std::vector<Menu<>*> out;
    // Destroyed menus are left out, so the last element may differ from the real top entry, which
    // TopVisibleMenu checks directly.
    for (const auto& entry : _menuStack)
        if (Menu<>* menu = entry.Get()) out.push_back(menu);
    return out;
}

Menu<>* MenuManager::TopVisibleMenu() const {
    if (_menuStack.empty()) return nullptr;
    Menu<>* top = _menuStack.back().Get();
    return top && top->Object().ActiveInHierarchy() ? top : nullptr;
}

}  // namespace LevelManagement
