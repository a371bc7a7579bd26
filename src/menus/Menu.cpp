/*
 * Connects the menu bases to the live MenuManager; back and open requests do nothing when there is
 * none.
 */
#include "menus/Menu.h"

#include "engine/reflect/Reflect.h"
#include "menus/MenuManager.h"

namespace LevelManagement {

namespace {
void CloseTopMenu() {
    if (MenuManager* manager = MenuManager::Instance()) manager->CloseMenu();
}
}  // namespace

void Menu<void>::OnBackPressed() {
    CloseTopMenu();
}

void Menu<void>::Reflect(engine::Reflector& r) {
    r.Method("OnBackPressed", &Menu<void>::OnBackPressed);
}

void Menu2<void>::OnBackPressed() {
    CloseTopMenu();
}

void Menu2<void>::Reflect(engine::Reflector& r) {
    r.Method("OnBackPressed", &Menu2<void>::OnBackPressed);
}

namespace detail {
// Defined here so that Menu.h need not include MenuManager.h, which itself includes Menu.h.
void OpenInManager(Menu<>* menu) {
    if (MenuManager* manager = MenuManager::Instance()) manager->OpenMenu(menu);
}
}  // namespace detail

}  // namespace LevelManagement
