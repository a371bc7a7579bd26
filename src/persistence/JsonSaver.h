#pragma once
// JsonSaver: writes a SaveData to "saveData1.sav" in the persistent data folder with a SHA-256
// digest of its canonical text, and reads it back only when the digest still matches.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "persistence/SaveData.h"

namespace LevelManagement::Data {

/// The save file could not be read or written, or its text is not a save record. The message
/// names the file and what is wrong.
class SaveFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonSaver {
  public:
    /// The save file's path: the persistent data folder, "/", "saveData1.sav".
    static std::string GetSaveFilename();
    /// Writes `data` with a fresh digest (kept in data.hashValue). The new text goes to a temporary
    /// file in the same folder that then replaces the old file, so a crash never leaves half a file.
    /// Throws SaveFileError when the file cannot be written; the old file is then untouched.
    void Save(SaveData& data);
    /// Reads the file into `data` when its digest matches; otherwise warns "JSONSAVER load: invalid
    /// hash." and leaves `data` as it was. False only when there is no file. Throws SaveFileError
    /// (with `data` unchanged) when the file cannot be read or is not a JSON object.
    bool Load(SaveData& data);
    /// Deletes the save file (and any temporary file left by a crash).
    void Delete();
    /// Each byte as two lowercase hexadecimal digits, in order.
    static std::string GetHexStringFromHash(std::span<const std::uint8_t> hash);

  private:
    bool CheckData(const std::string& json);
    static std::string GetSHA256(const std::string& text);
    static std::string TempFilename();

    static constexpr const char* _filename = "saveData1.sav";
};

}  // namespace LevelManagement::Data
