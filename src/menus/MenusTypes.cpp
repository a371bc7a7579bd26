/*
 * Ties each menu class to the name that scenes use for it. The names are plain strings,
 * independent of the C++ identifiers, so renaming or moving a class must leave its string alone or
 * scenes holding the old name will no longer match it. A new menu component needs its own line
 * here as well as its include.
 */
#include "menus/MenusTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "menus/CarregaNFases.h"
#include "menus/CreditsScreen.h"
#include "menus/DontDestroyOnLoad.h"
#include "menus/GameMenu.h"
#include "menus/LevelLoader.h"
#include "menus/LevelSelectMenu.h"
#include "menus/LoadProgressBar.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"
#include "menus/PauseMenu.h"
#include "menus/ScreenFader1.h"
#include "menus/SettingsMenu.h"
#include "menus/SplashScreen.h"
#include "menus/TimedEvent.h"
#include "menus/TransitionFader1.h"
#include "menus/WinScreen.h"
#include "menus/missions/MissionList.h"
#include "menus/missions/MissionSelector.h"

void RegisterMenusTypes(engine::TypeRegistry& registry) {
    using namespace LevelManagement;
    // Menu<> and Menu2<> are the `void` forms, registered under plain names without template
    // arguments. The Menu<T> layer has no entry; the concrete screens are listed themselves.
    registry.Add<Menu<>>("LevelManagement.Menu");
    registry.Add<Menu2<>>("LevelManagement.Menu2");
    registry.Add<MenuManager>("LevelManagement.MenuManager");
    registry.Add<MainMenu>("LevelManagement.MainMenu");
    registry.Add<SettingsMenu>("LevelManagement.SettingsMenu");
    registry.Add<CreditsScreen>("LevelManagement.CreditsScreen");
    registry.Add<GameMenu>("LevelManagement.GameMenu");
    registry.Add<PauseMenu>("LevelManagement.PauseMenu");
    // Declared along with PauseMenu, so it has no include of its own above.
    registry.Add<Pause2>("LevelManagement.Pause2");
    registry.Add<WinScreen>("LevelManagement.WinScreen");
    registry.Add<LevelSelectMenu>("LevelManagement.LevelSelectMenu");
    registry.Add<LevelLoader>("LevelManagement.LevelLoader");
    registry.Add<LoadProgressBar>("LevelManagement.LoadProgressBar");
    registry.Add<CarregaNFases>("LevelManagement.CarregaNFases");
    registry.Add<ScreenFader1>("LevelManagement.ScreenFader1");
    registry.Add<TransitionFader1>("LevelManagement.TransitionFader1");
    registry.Add<SplashScreen>("LevelManagement.SplashScreen");
    registry.Add<DontDestroyOnLoad>("LevelManagement.DontDestroyOnLoad");
    registry.Add<TimedEvent>("LevelManagement.TimedEvent");
    registry.Add<Missions::MissionSelector>("LevelManagement.Missions.MissionSelector");
    // Registered through AddData because the mission list is a data type and not a component
    // placed on an object.
    registry.AddData<Missions::MissionList>("LevelManagement.Missions.MissionList");
}
