#pragma once
// DataManager: the component through which the menu screens read and change the player's name and
// volumes and load and save them (the save file itself is JsonSaver's). A save file that cannot be
// read or written gets one warning and play goes on with the values in memory; a file that exists
// but could not be read at all is never written over. The volumes it holds are the ones the game
// plays at: every change and every load applies them to the audio listener (master volume, effects
// and music groups).

#include <string>

#include "engine/core/Component.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

namespace LevelManagement::Data {

class DataManager : public engine::Component {
  public:
    /// The volumes of a fresh install: the levels' own mix, as it is heard with nothing stored.
    static constexpr float kDefaultVolume = 1;
    /// The stored setting that marks the save file's volumes as written by a game that plays
    /// them (set by a successful save of three zero volumes, the one case it tells apart).
    static constexpr const char* kVolumesKey = "VolumesApplied";

    /// On creation: a record with the construction name, the fresh-install volumes (applied) and
    /// a saver; the file is not read.
    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    /// Writes the record to the save file (a failure is warned about once, until a save succeeds).
    void Save();
    /// Reads the save file into the record when it is valid (a failure is warned about once), then
    /// applies the volumes. A save whose three volumes are 0 and that no game playing them wrote
    /// (no kVolumesKey stored) holds volumes nobody chose: they become the fresh-install ones.
    void Load();

    float MasterVolume() const { return _saveData.masterVolume; }
    void SetMasterVolume(float v);
    float SfxVolume() const { return _saveData.sfxVolume; }
    void SetSfxVolume(float v);
    float MusicVolume() const { return _saveData.musicVolume; }
    void SetMusicVolume(float v);
    const std::string& PlayerName() const { return _saveData.playerName; }
    void SetPlayerName(const std::string& name) { _saveData.playerName = name; }

  private:
    void Warn(const std::string& text);
    /// The listener's master, effects and music volumes from the record.
    void ApplyVolumes() const;

    SaveData _saveData;
    JsonSaver _jsonSaver;
    std::string _lastWarning;  // the same failure is not repeated on every load or save
    bool _keepFile = false;    // the file exists but could not be read: it may hold good data
};

}  // namespace LevelManagement::Data
