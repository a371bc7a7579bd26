#include "persistence/JsonSaver.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"

namespace LevelManagement::Data {

std::string JsonSaver::GetSaveFilename() {
    return engine::Files::DataPath(_filename);
}

std::string JsonSaver::TempFilename() {
    // The temporary file engine::Files::WriteText writes before its rename.
    return engine::Files::DataPath(std::string(".") + _filename + ".tmp");
}

void JsonSaver::Save(SaveData& data) {
    data.hashValue = "";
    data.hashValue = GetSHA256(data.ToJson());
    engine::Files::WriteText(GetSaveFilename(), data.ToJson());
}

bool JsonSaver::Load(SaveData& data) {
    // A temporary file is only ever left by a save that crashed before its rename: the save file
    // still holds the last complete save, so the leftover goes.
    if (engine::Files::Exists(TempFilename())) {
        try {
            engine::Files::Delete(TempFilename());
        } catch (const engine::FileError&) {
            // Something that is not a leftover file (a folder): the next save reports it.
        }
    }
    const std::string path = GetSaveFilename();
    if (!engine::Files::Exists(path)) return false;
    const std::string text = engine::Files::ReadText(path);
    try {
        if (CheckData(text)) {
            data.FillFromJson(text);
        } else {
            engine::Log::Warning("JSONSAVER load: invalid hash.");
        }
    } catch (const SaveFormatError& e) {
        throw SaveFileError("JSONSAVER load: '" + path + "' is not a save file: " + e.what());
    }
    return true;
}

void JsonSaver::Delete() {
    engine::Files::Delete(GetSaveFilename());
}

bool JsonSaver::CheckData(const std::string& json) {
    SaveData fresh;
    fresh.FillFromJson(json);
    const std::string stored = fresh.hashValue;
    fresh.hashValue = "";
    return stored == GetSHA256(fresh.ToJson());
}

std::string JsonSaver::GetHexStringFromHash(std::span<const std::uint8_t> hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(hash.size() * 2);
    for (std::uint8_t b : hash) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

std::string JsonSaver::GetSHA256(const std::string& text) {
    const engine::Sha256::Digest digest = engine::Sha256::Hash(text);
    return GetHexStringFromHash(digest);
}

}  // namespace LevelManagement::Data
