#pragma once
// JsonSaver: writes a SaveData to "saveData1.sav" in the persistent data folder with a SHA-256
// digest of its canonical text, and reads it back only when the digest still matches.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "persistence/SaveData.h"

namespace LevelManagement::Data {

/// The save file's text is not a save record (not JSON, not an object, a value of the wrong kind).
/// The message names the file and what is wrong. A file that cannot be read or written at all
/// gives engine::FileError, which names the path and the reason.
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
    /// Throws engine::FileError when the file cannot be written; the old file is then untouched.
    void Save(SaveData& data);
    /// Reads the file into `data` when its digest matches; otherwise warns "JSONSAVER load: invalid
    /// hash.", keeps a copy of the refused file beside it ("saveData1.sav.damaged") before a save
    /// can replace it, says so in a second warning and leaves `data` as it was. False only when
    /// there is no file. Throws (with `data` unchanged) engine::FileError when the file cannot be
    /// read and SaveFileError when its text is not a save record.
    bool Load(SaveData& data);
    /// Deletes the save file.
    void Delete();
    /// Each byte as two lowercase hexadecimal digits, in order.
    static std::string GetHexStringFromHash(std::span<const std::uint8_t> hash);

  private:
    bool CheckData(const std::string& json);
    static std::string GetSHA256(const std::string& text);
    static void KeepRefusedFile(const std::string& path, const std::string& text);

    static constexpr const char* _filename = "saveData1.sav";
};

}  // namespace LevelManagement::Data
