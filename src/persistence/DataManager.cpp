#include "persistence/DataManager.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"

namespace LevelManagement::Data {

void DataManager::OnCreate() {
    _saveData = SaveData();
    _saveData.masterVolume = _saveData.sfxVolume = _saveData.musicVolume = kDefaultVolume;
    _jsonSaver = JsonSaver();
    ApplyVolumes();
}

void DataManager::SetMasterVolume(float v) {
    _saveData.masterVolume = v;
    ApplyVolumes();
}

void DataManager::SetSfxVolume(float v) {
    _saveData.sfxVolume = v;
    ApplyVolumes();
}

void DataManager::SetMusicVolume(float v) {
    _saveData.musicVolume = v;
    ApplyVolumes();
}

void DataManager::ApplyVolumes() const {
    engine::AudioListener::SetVolume(_saveData.masterVolume);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, _saveData.sfxVolume);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, _saveData.musicVolume);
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
        // Only three zero volumes need telling apart from a save whose volumes nobody chose.
        if (_saveData.masterVolume == 0 && _saveData.sfxVolume == 0 && _saveData.musicVolume == 0)
            engine::Prefs::SetInt(kVolumesKey, 1);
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
    if (_saveData.masterVolume == 0 && _saveData.sfxVolume == 0 && _saveData.musicVolume == 0 &&
        !engine::Prefs::HasKey(kVolumesKey))
        _saveData.masterVolume = _saveData.sfxVolume = _saveData.musicVolume = kDefaultVolume;
    ApplyVolumes();
}

void DataManager::Warn(const std::string& text) {
    if (text == _lastWarning) return;
    _lastWarning = text;
    engine::Log::Warning(text);
}

}  // namespace LevelManagement::Data
