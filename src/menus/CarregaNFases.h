#pragma once
// CarregaNFases: a control that loads a scene by name straight away (no check, no progress bar);
// a name the build does not hold is left to the scene manager, which warns.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace LevelManagement {

class CarregaNFases : public engine::Component {
  public:
    void Reflect(engine::Reflector& r) override;
    /// Loads the scene named `s`.
    void Carregamento(std::string s);
};

}  // namespace LevelManagement
