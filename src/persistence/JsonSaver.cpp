#include "persistence/JsonSaver.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"

namespace LevelManagement::Data {

std::string JsonSaver::GetSaveFilename() {
    return engine::Files::DataPath(_filename);
}

void JsonSaver::Save(SaveData& data) {
    data.hashValue = "";
    data.hashValue = GetSHA256(data.ToJson());
    engine::Files::WriteText(GetSaveFilename(), data.ToJson());
}

bool JsonSaver::Load(SaveData& data) {
    const std::string path = GetSaveFilename();
    if (!engine::Files::Exists(path)) return false;
    const std::string text = engine::Files::ReadText(path);
    try {
        if (CheckData(text)) {
            data.FillFromJson(text);
        } else {
            engine::Log::Warning("JSONSAVER load: invalid hash.");
            KeepRefusedFile(path, text);
        }
    } catch (const SaveFormatError& e) {
        throw SaveFileError("JSONSAVER load: '" + path + "' is not a save file: " + e.what());
    }
    return true;
}

void JsonSaver::KeepRefusedFile(const std::string& path, const std::string& text) {
    // The player's next save replaces the file; a copy keeps what it held (edited by hand, or
    // written by another version) so that nothing is lost without a trace.
    const std::string dropped =
        "JSONSAVER load: '" + path + "' does not match its digest: its values are dropped";
    if (engine::Files::AnotherCopyOwnsDataFolder()) {
        engine::Log::Warning(dropped + "; the file is left as it is");
        return;
    }
    try {
        const std::string kept = engine::Files::KeepCopyAside(path, text);
        engine::Log::Warning(dropped + "; a copy is kept as '" + kept + "'");
    } catch (const engine::FileError& e) {
        engine::Log::Warning(dropped + "; no copy could be kept (" + e.what() + ")");
    }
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
