#pragma once
// MissionSpecs: one authored mission of the level selection: its title, description, the scene it
// loads, an identifier and a preview picture.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace LevelManagement::Missions {

class MissionSpecs {
  public:
    MissionSpecs() = default;
    MissionSpecs(std::string name, std::string description, std::string sceneName, std::string id,
                 engine::AssetRef<engine::Sprite> image = nullptr)
        : _name(std::move(name)),
          _description(std::move(description)),
          _sceneName(std::move(sceneName)),
          _id(std::move(id)),
          _image(std::move(image)) {}

    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    const std::string& SceneName() const { return _sceneName; }
    const std::string& Id() const { return _id; }
    const engine::AssetRef<engine::Sprite>& Image() const { return _image; }

    void Reflect(engine::Reflector& r);

  private:
    std::string _name;
    std::string _description;
    std::string _sceneName;
    std::string _id;
    engine::AssetRef<engine::Sprite> _image;
};

}  // namespace LevelManagement::Missions
