#pragma once
// MissionSpecs: one authored mission of the level selection: its title, description, the scene it
// loads, an identifier, a preview picture, the stored setting that unlocks it (none: always
// open), the level whose best score and stars its card shows (none: no record shown) and whether
// its card draws the scene's own board instead of the picture.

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
    /// The stored setting that must hold 1 before the mission can be started; "" when it is
    /// always open.
    const std::string& UnlockKey() const { return _unlockKey; }
    void SetUnlockKey(std::string key) { _unlockKey = std::move(key); }
    /// The level number whose best score and stars the card shows; 0 or less: none.
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    /// Whether the card's preview is a picture of the scene's own board (BoardPicture) rather
    /// than `Image()`, which stays the picture when the scene holds no board.
    bool BoardPreview() const { return _boardPreview; }
    void SetBoardPreview(bool on) { _boardPreview = on; }

    void Reflect(engine::Reflector& r);

  private:
    std::string _name;
    std::string _description;
    std::string _sceneName;
    std::string _id;
    engine::AssetRef<engine::Sprite> _image;
    std::string _unlockKey;
    int _level = 0;
    bool _boardPreview = false;
};

}  // namespace LevelManagement::Missions
