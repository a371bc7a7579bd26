#include "persistence/DataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/reflect/Reflect.h"

namespace LevelManagement::Data {

void DataManager::OnCreate() {
    _saveData = SaveData();
    _jsonSaver = JsonSaver();
}

void DataManager::Reflect(engine::Reflector& r) {
    r.Method("Save", &DataManager::Save);
    r.Method("Load", &DataManager::Load);
}

void DataManager::Save() {
    // The load's warning said so, or the one warning that another copy of the game owns the folder.
    if (_keepFile || engine::Files::AnotherCopyOwnsDataFolder()) return;
    try {
        _jsonSaver.Save(_saveData);
        _lastWarning.clear();
    } catch (const engine::FileError& e) {
        Warn(std::string("DATAMANAGER save: ") + e.what() + "; playing on with the values in memory");
    }
}

void DataManager::Load() {
    try {
        _jsonSaver.Load(_saveData);
        _keepFile = false;
    } catch (const SaveFileError& e) {
        _keepFile = false;  // damaged: the next save replaces it
        Warn(std::string(e.what()) + "; playing on with the values in memory");
    } catch (const engine::FileError& e) {
        _keepFile = !e.BadContent() && engine::Files::Exists(JsonSaver::GetSaveFilename());
        Warn(std::string("DATAMANAGER load: ") + e.what() + "; playing on with the values in memory" +
             (_keepFile ? ", the file is kept as it is" : ""));
    }
}

void DataManager::Warn(const std::string& text) {
    if (text == _lastWarning) return;
    _lastWarning = text;
    engine::Log::Warning(text);
}

}  // namespace LevelManagement::Data
