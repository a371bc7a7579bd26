#include "tools/StateDump.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "persistence/JsonSaver.h"

using engine::OrderedJson;

OrderedJson ShortFloat(float value) {
    const engine::Json j = engine::detail::FloatToJson(value);
    if (j.is_null()) return nullptr;
    return j.get<double>();
}

const std::vector<std::string>& StateDump::SectionNames() {
    static const std::vector<std::string> names{"board", "game", "ui",  "menus",
                                                "prefs", "save", "log", "time"};
    return names;
}

bool StateDump::IsSection(const std::string& name) {
    const auto& names = SectionNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

OrderedJson StateDump::Section(const std::string& name) {
    if (name == "ui") return Ui();
    if (name == "menus") return Menus();
    if (name == "prefs") return Prefs();
    if (name == "save") return Save();
    if (name == "log") return Log();
    if (name == "time") return Time();
    return nullptr;
}

OrderedJson StateDump::Time() const {
    const engine::Clock& clock = world_.GetClock();
    OrderedJson out;
    out["timeScale"] = ShortFloat(clock.timeScale);
    out["time"] = clock.time;
    out["realTime"] = clock.unscaledTime;
    out["frame"] = clock.frameCount;
    return out;
}

OrderedJson StateDump::Log() {
    const auto& lines = world_.Logs().Lines();
    // The sink drops its oldest lines when it is full; then everything it still holds is new.
    if (logCursor_ > lines.size()) logCursor_ = 0;
    OrderedJson out = OrderedJson::array();
    for (size_t i = logCursor_; i < lines.size(); ++i)
        out.push_back({{"level", engine::LogLevelName(lines[i].level)}, {"text", lines[i].text}});
    logCursor_ = lines.size();
    return out;
}

OrderedJson StateDump::Prefs() const {
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : engine::Prefs::All()) out[key] = value;
    return out;
}

OrderedJson StateDump::Save() const {
    const std::string path = LevelManagement::Data::JsonSaver::GetSaveFilename();
    if (!engine::Files::Exists(path)) return nullptr;
    try {
        return engine::Files::ReadText(path);
    } catch (const engine::FileError& e) {
        return {{"error", e.what()}};
    }
}

OrderedJson StateDump::Menus() const {
    using namespace LevelManagement;
    OrderedJson out;
    OrderedJson stack = OrderedJson::array();
    if (MenuManager* manager = MenuManager::Instance())
        for (Menu<>* menu : manager->MenuStack()) stack.push_back(menu->TypeName());
    out["stack"] = stack;
    OrderedJson active = OrderedJson::array();
    for (engine::Component* c : world_.AllComponents()) {
        if (!c || c->DestroyRequested() || !c->Object().ActiveInHierarchy()) continue;
        if (dynamic_cast<Menu<>*>(c) || dynamic_cast<Menu2<>*>(c)) active.push_back(c->TypeName());
    }
    out["active"] = active;
    return out;
}

OrderedJson StateDump::Ui() const {
    // Labels by object name; a name that several labels share maps to their texts in order.
    OrderedJson texts = OrderedJson::object();
    for (engine::Text* label : world_.FindObjectsOfType<engine::Text>()) {
        if (!label->Enabled()) continue;
        const std::string& name = label->Object().Name();
        if (!texts.contains(name)) {
            texts[name] = label->text;
        } else {
            OrderedJson& slot = texts[name];
            if (!slot.is_array()) slot = OrderedJson::array({slot});
            slot.push_back(label->text);
        }
    }
    OrderedJson out;
    out["texts"] = texts;
    return out;
}
