#pragma once
// SaveData: the player's name and three volume levels as kept in the save file, with the text form
// the file uses (compact JSON, five keys in a fixed order) and the digest field that guards it.

#include <stdexcept>
#include <string>

namespace engine {
class Reflector;
}

namespace LevelManagement::Data {

/// A save file's text that cannot be read into a record (not JSON, not an object, a wrong type).
class SaveFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SaveData {
  public:
    SaveData();

    std::string playerName;
    float masterVolume = 0;
    float sfxVolume = 0;
    float musicVolume = 0;
    std::string hashValue;

    /// The record as compact JSON: playerName, masterVolume, sfxVolume, musicVolume, hashValue, in
    /// that order, no spaces, no trailing line break. Numbers take their shortest single-precision
    /// form, so text read back and written again gives the same bytes.
    std::string ToJson() const;
    /// Overwrites every field whose key is in `json`; other fields keep their values. Throws
    /// SaveFormatError (and changes nothing) when the text is not a JSON object of the right types.
    void FillFromJson(const std::string& json);

    /// The written fields, for state dumps.
    void Reflect(engine::Reflector& r);

  private:
    std::string defaultPlayerName;
};

}  // namespace LevelManagement::Data
