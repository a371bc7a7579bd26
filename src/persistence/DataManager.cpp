#include "persistence/DataManager.h"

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
    _jsonSaver.Save(_saveData);
}

void DataManager::Load() {
    _jsonSaver.Load(_saveData);
}

}  // namespace LevelManagement::Data
