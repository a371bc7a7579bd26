/*
 * Offers scene loading by name as a reflected method, passing the name straight to the scene
 * manager.
 */
#include "menus/CarregaNFases.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace LevelManagement {

void CarregaNFases::Reflect(engine::Reflector& r) {
    r.Method("Carregamento", &CarregaNFases::Carregamento);
}

void CarregaNFases::Carregamento(std::string s) {
    engine::SceneManager::LoadScene(s);
}

}  // namespace LevelManagement
