#include "menus/CarregaNFases.h"

#include "menus/ScenePlatform.h"

namespace LevelManagement {

void CarregaNFases::Reflect(engine::Reflector& r) {
    r.Method("Carregamento", &CarregaNFases::Carregamento);
}

void CarregaNFases::Carregamento(std::string s) {
    detail::LoadScene(s);
}

}  // namespace LevelManagement
