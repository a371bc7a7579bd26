#include "persistence/SaveData.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/FloatText.h"
#include "engine/platform/Json.h"

namespace LevelManagement::Data {

namespace {

// JSON whose numbers are single-precision: the reader rounds "0.3" straight to the nearest float,
// never through a double, so a number the writer made reads back to the very same value.
using FloatJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

void AppendString(std::string& out, const std::string& value) {
    // Invalid UTF-8 (which typed text never holds) becomes U+FFFD rather than failing the save.
    out += FloatJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendNumber(std::string& out, float value) {
    // Zero is written without its sign and a value JSON cannot hold (NaN, infinity) as 0, so that
    // every written file reads back to a record that writes the same text again.
    if (value == 0 || !std::isfinite(value)) {
        out += '0';
        return;
    }
    out += engine::ShortestFloatText(value);
}

float NumberField(const FloatJson& v, const char* key) {
    if (!v.is_number()) throw SaveFormatError(std::string("'") + key + "' is not a number");
    return v.get<float>();
}

std::string StringField(const FloatJson& v, const char* key) {
    if (!v.is_string()) throw SaveFormatError(std::string("'") + key + "' is not a string");
    return v.get<std::string>();
}

}  // namespace

SaveData::SaveData() {
    defaultPlayerName = "Player";
    masterVolume = 0;
    sfxVolume = 0;
    musicVolume = 0;
    playerName = defaultPlayerName;
    hashValue = "";
}

std::string SaveData::ToJson() const {
    std::string out = "{\"playerName\":";
    AppendString(out, playerName);
    out += ",\"masterVolume\":";
    AppendNumber(out, masterVolume);
    out += ",\"sfxVolume\":";
    AppendNumber(out, sfxVolume);
    out += ",\"musicVolume\":";
    AppendNumber(out, musicVolume);
    out += ",\"hashValue\":";
    AppendString(out, hashValue);
    out += '}';
    return out;
}

void SaveData::FillFromJson(const std::string& json) {
    FloatJson parsed;
    try {
        parsed = engine::ParseJsonAs<FloatJson>(json);
    } catch (const engine::JsonError& e) {
        // Syntax errors, numbers past the float range ("1e39") and deep nesting alike.
        throw SaveFormatError("not JSON: " + e.detail());
    }
    if (!parsed.is_object()) throw SaveFormatError("not a JSON object");
    SaveData filled = *this;  // all or nothing
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const std::string& key = it.key();
        if (key == "playerName") {
            filled.playerName = StringField(*it, "playerName");
        } else if (key == "masterVolume") {
            filled.masterVolume = NumberField(*it, "masterVolume");
        } else if (key == "sfxVolume") {
            filled.sfxVolume = NumberField(*it, "sfxVolume");
        } else if (key == "musicVolume") {
            filled.musicVolume = NumberField(*it, "musicVolume");
        } else if (key == "hashValue") {
            filled.hashValue = StringField(*it, "hashValue");
        }
        // Other keys are not part of the record and are left alone.
    }
    *this = std::move(filled);
}

void SaveData::Reflect(engine::Reflector& r) {
    r.Field("playerName", playerName);
    r.Field("masterVolume", masterVolume);
    r.Field("sfxVolume", sfxVolume);
    r.Field("musicVolume", musicVolume);
    r.Field("hashValue", hashValue);
}

}  // namespace LevelManagement::Data
