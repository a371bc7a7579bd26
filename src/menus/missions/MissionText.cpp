#include "menus/missions/MissionText.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"

namespace LevelManagement::Missions {

namespace {

// The values of the named field of every component in the scene that reflects one, in file
// order (each object before its children). The scene's code is not reached: fields are read
// through their reflection, as the scene file sets them.
void CollectField(const engine::SceneObject& object, const char* field, std::vector<engine::Json>& out) {
    for (const auto& component : object.Components()) {
        std::vector<engine::FieldInfo> fields;
        engine::Reflector r(&fields, nullptr);
        component->Reflect(r);
        for (const engine::FieldInfo& f : fields)
            if (std::string(f.name) == field) f.ops->dump(f.ptr, out.emplace_back());
    }
    for (const engine::SceneObject* child : object.Children()) CollectField(*child, field, out);
}

std::vector<engine::Json> FieldValues(const engine::SceneData& scene, const char* field) {
    std::vector<engine::Json> out;
    for (const auto& root : scene.roots)
        if (root) CollectField(*root.Get(), field, out);
    return out;
}

std::optional<std::string> Number(const engine::Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || v != std::floor(v)) return std::nullopt;
    return std::to_string(static_cast<long long>(v));
}

// "collect2" -> ("collect", 2); names without a number give index 0.
std::pair<std::string, int> SplitIndex(const std::string& name) {
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    if (digits == name.size() || name.size() - digits > 3) return {name, 0};
    return {name.substr(0, digits), std::stoi(name.substr(digits))};
}

std::optional<std::string> ValueOf(const engine::SceneData& scene, const std::string& name) {
    auto [kind, index] = SplitIndex(name);
    if (index == 0 && (kind == "moves" || kind == "seconds")) {
        auto values = FieldValues(scene, kind == "moves" ? "movesLeft" : "timeLeft");
        if (values.size() != 1) return std::nullopt;  // one level goal, or the text cannot tell
        return Number(values[0]);
    }
    if (index > 0 && kind == "collect") {
        auto values = FieldValues(scene, "numberToCollect");
        if (static_cast<size_t>(index) > values.size()) return std::nullopt;
        return Number(values[static_cast<size_t>(index) - 1]);
    }
    if (index > 0 && kind == "score") {
        auto values = FieldValues(scene, "scoreGoals");
        if (values.size() != 1 || !values[0].is_array() || static_cast<size_t>(index) > values[0].size())
            return std::nullopt;
        return Number(values[0][static_cast<size_t>(index) - 1]);
    }
    return std::nullopt;
}

}  // namespace

FilledText FillMissionText(const std::string& description, const std::string& sceneName) {
    FilledText out;
    if (description.find('{') == std::string::npos) {
        out.text = description;
        return out;
    }
    std::shared_ptr<const engine::SceneData> scene = engine::SceneLoader::Current().Scene(sceneName);
    size_t at = 0;
    while (at < description.size()) {
        const size_t open = description.find('{', at);
        const size_t close = open == std::string::npos ? open : description.find('}', open);
        if (close == std::string::npos) {
            out.text += description.substr(at);
            break;
        }
        out.text += description.substr(at, open - at);
        const std::string name = description.substr(open + 1, close - open - 1);
        std::optional<std::string> value = scene ? ValueOf(*scene, name) : std::nullopt;
        if (value) {
            out.text += *value;
        } else {
            out.text += description.substr(open, close - open + 1);
            out.missing.push_back(name);
        }
        at = close + 1;
    }
    return out;
}

}  // namespace LevelManagement::Missions
