#pragma once
// DataManager: the component through which the menu screens read and change the player's name and
// volumes and load and save them (the save file itself is JsonSaver's). A save file that cannot be
// read or written gets one warning and play goes on with the values in memory; a file that exists
// but could not be read at all is never written over.

#include <string>

#include "engine/core/Component.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

namespace LevelManagement::Data {

class DataManager : public engine::Component {
  public:
    /// On creation: a record with its construction values and a saver; the file is not read.
    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    /// Writes the record to the save file (a failure is warned about once, until a save succeeds).
    void Save();
    /// Reads the save file into the record when it is valid (a failure is warned about once).
    void Load();

    float MasterVolume() const { return _saveData.masterVolume; }
    void SetMasterVolume(float v) { _saveData.masterVolume = v; }
    float SfxVolume() const { return _saveData.sfxVolume; }
    void SetSfxVolume(float v) { _saveData.sfxVolume = v; }
    float MusicVolume() const { return _saveData.musicVolume; }
    void SetMusicVolume(float v) { _saveData.musicVolume = v; }
    const std::string& PlayerName() const { return _saveData.playerName; }
    void SetPlayerName(const std::string& name) { _saveData.playerName = name; }

  private:
    void Warn(const std::string& text);

    SaveData _saveData;
    JsonSaver _jsonSaver;
    std::string _lastWarning;  // the same failure is not repeated on every load or save
    bool _keepFile = false;    // the file exists but could not be read: it may hold good data
};

}  // namespace LevelManagement::Data
