#pragma once
// SceneLoader: reads the game's JSON files under the assets folder (see docs/scene-format.md):
// the build list (build.json), scenes (scenes/NAME.json), object templates (templates/NAME.json,
// read on first reference and kept as template objects) and data assets (data/NAME.json, for
// the registered data types). A file is read in two passes (every object and component first,
// then every field), so references may point anywhere in the file. A bad file is refused as a
// whole with one error line naming the file, the object and the field; nothing it made stays.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class World;

/// A scene file read and checked, kept as template trees; loading the scene copies them.
struct SceneData {
    std::string name;
    std::string file;  // as messages name it: "scenes/Level1.json"
    std::vector<Ref<SceneObject>> roots;
};

class SceneLoader {
  public:
    explicit SceneLoader(World& world);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    /// The loader of a world (made on first use) and of the current world.
    static SceneLoader& Of(World& world);
    static SceneLoader& Current();
    /// The source tree's assets folder, where the game and its tests find their files.
    static std::string DefaultAssetsRoot();
    /// Whether a scene, template or asset name stays inside the assets folder: '/'-separated
    /// parts, none empty, "." or ".."; no backslash, colon or control character.
    static bool IsSafeName(const std::string& name);

    /// Reads files from another assets folder from now on (forgets everything read so far).
    void SetAssetsRoot(const std::string& root);
    const std::string& AssetsRoot() const { return root_; }
    /// Forgets every file read so far (kept templates are destroyed), so the next use reads the
    /// files again: for tests and tools that change files while running.
    void ForgetFiles();

    /// The ordered scene names of build.json (read once; empty after an error line).
    const std::vector<std::string>& BuildList();
    /// The scene's position in the build list, or -1.
    int BuildIndex(const std::string& sceneName);

    /// The scene file of this name, read on first use; nullptr once it has been refused.
    std::shared_ptr<const SceneData> Scene(const std::string& name);
    /// A scene file outside the build list (test scenes, scripted runs); not kept.
    std::shared_ptr<const SceneData> SceneFromFile(const std::string& path);
    /// A scene given as text; `label` stands for the file in messages. Not kept.
    std::shared_ptr<const SceneData> SceneFromText(const std::string& label, const std::string& text);

    /// The template's root object, read from templates/NAME.json on first use; nullptr (with an
    /// error line) when there is no such file or it is refused.
    SceneObject* Template(const std::string& name);
    /// Reads a template from text and keeps it under `name` (tests, tools).
    SceneObject* TemplateFromText(const std::string& name, const std::string& text);

    /// The data asset of a registered data type, read from data/NAME.json on first use.
    std::shared_ptr<Asset> Data(std::type_index type, const std::string& name);
    template <typename T>
    std::shared_ptr<T> Data(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Data(std::type_index(typeid(T)), name));
    }

    /// The message of the last refused file, or "" when the last read succeeded.
    const std::string& LastError() const { return lastError_; }

    // Used while files are read (see SceneLoader.cpp). -----------------------------------------
    class FileReader;
    struct Transaction;
    SceneObject* ReadTemplate(const std::string& name);
    std::shared_ptr<Asset> ReadData(std::type_index type, const std::string& name);
    World& GetWorld() const { return world_; }

  private:
    template <typename F>
    auto Transact(F&& body) -> decltype(body());
    std::shared_ptr<SceneData> ReadScene(const std::string& name, const std::string& label,
                                         const std::string& text);
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    World& world_;
    std::string root_;
    bool buildListRead_ = false;
    std::vector<std::string> buildList_;
    std::unordered_map<std::string, std::shared_ptr<SceneData>> scenes_;
    std::unordered_map<std::string, Ref<SceneObject>> templates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> data_;
    Transaction* tx_ = nullptr;
    int depth_ = 0;
    std::string lastError_;
};

}  // namespace engine
