#pragma once
// A world with the game's types, the seven menu templates built in code and a helper that sets
// the private fields a scene would set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "menus/CreditsScreen.h"
#include "menus/GameMenu.h"
#include "menus/LevelSelectMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"
#include "menus/PauseMenu.h"
#include "menus/SettingsMenu.h"
#include "menus/WinScreen.h"

namespace menus_test {

/// Sets the reflected field `name` of `c` (V must be the field's exact type).
template <typename V>
void SetField(engine::Component& c, const std::string& name, V value) {
    for (auto& f : engine::FieldsOf(c))
        if (name == f.name) {
            *static_cast<V*>(f.ptr) = std::move(value);
            return;
        }
    ADD_FAILURE() << "no field " << name << " on " << c.TypeName();
}

/// Frames of 1/16 s: sums of them are exact.
constexpr float kFrame = 1.0f / 16;

/// A quiet world with the game's types and the menu templates. One per test (or per table case).
class MenuGame {
  public:
    MenuGame() : world(test.GetWorld()) {}

    /// A template object carrying a menu of class M (and its canvas).
    template <typename M>
    M* MenuTemplate(const std::string& name) {
        return world.CreateTemplateObject(name)->AddComponent<M>();
    }

    /// Builds the seven templates (those not in `skip`) and a manager that uses them, as a scene
    /// load would: fields first, then creation.
    LevelManagement::MenuManager* MakeManager(const std::vector<std::string>& skip = {}) {
        using namespace LevelManagement;
        auto wanted = [&](const std::string& field) {
            for (const auto& s : skip)
                if (s == field) return false;
            return true;
        };
        if (!mainTemplate) mainTemplate = MenuTemplate<MainMenu>("MainMenu");
        if (!settingsTemplate) settingsTemplate = MenuTemplate<SettingsMenu>("SettingsMenu");
        if (!creditsTemplate) creditsTemplate = MenuTemplate<CreditsScreen>("CreditsScreen");
        if (!gameTemplate) gameTemplate = MenuTemplate<GameMenu>("GameMenu");
        if (!pauseTemplate) pauseTemplate = MenuTemplate<PauseMenu>("PauseMenu");
        if (!winTemplate) winTemplate = MenuTemplate<WinScreen>("WinScreen");
        if (!levelSelectTemplate) levelSelectTemplate = MenuTemplate<LevelSelectMenu>("LevelSelectMenu");
        world.BeginBatch();
        auto* manager = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
        if (wanted("mainMenuPrefab"))
            SetField(*manager, "mainMenuPrefab", engine::Ref<MainMenu>(mainTemplate));
        if (wanted("settingsMenuPrefab"))
            SetField(*manager, "settingsMenuPrefab", engine::Ref<SettingsMenu>(settingsTemplate));
        if (wanted("creditsScreenPrefab"))
            SetField(*manager, "creditsScreenPrefab", engine::Ref<CreditsScreen>(creditsTemplate));
        if (wanted("gameMenuPrefab"))
            SetField(*manager, "gameMenuPrefab", engine::Ref<GameMenu>(gameTemplate));
        if (wanted("pauseMenuPrefab"))
            SetField(*manager, "pauseMenuPrefab", engine::Ref<PauseMenu>(pauseTemplate));
        if (wanted("winScreenPrefab"))
            SetField(*manager, "winScreenPrefab", engine::Ref<WinScreen>(winTemplate));
        if (wanted("levelSelectMenuPrefab"))
            SetField(*manager, "levelSelectMenuPrefab", engine::Ref<LevelSelectMenu>(levelSelectTemplate));
        world.EndBatch();
        return manager;
    }

    /// The stack as object names, bottom first.
    static std::vector<std::string> StackNames() {
        std::vector<std::string> out;
        if (auto* m = LevelManagement::MenuManager::Instance())
            for (auto* menu : m->MenuStack()) out.push_back(menu->Object().Name());
        return out;
    }
    /// The names of the menus whose objects are active.
    std::vector<std::string> VisibleMenus() const {
        std::vector<std::string> out;
        for (auto* menu : world.FindObjectsOfType<LevelManagement::Menu<>>())
            out.push_back(menu->Object().Name());
        return out;
    }

    engine::test::TestWorld test{
        {.registerTypes = RegisterMatch3Types}};  // the game's types, quiet logs, a fresh data folder, files
                                                  // written by the test
    engine::World& world;
    LevelManagement::MainMenu* mainTemplate = nullptr;
    LevelManagement::SettingsMenu* settingsTemplate = nullptr;
    LevelManagement::CreditsScreen* creditsTemplate = nullptr;
    LevelManagement::GameMenu* gameTemplate = nullptr;
    LevelManagement::PauseMenu* pauseTemplate = nullptr;
    LevelManagement::WinScreen* winTemplate = nullptr;
    LevelManagement::LevelSelectMenu* levelSelectTemplate = nullptr;
};

}  // namespace menus_test
