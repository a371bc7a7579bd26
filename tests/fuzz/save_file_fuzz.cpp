// Fuzzes the save file "saveData1.sav": any bytes are loaded through JsonSaver as they stand and,
// when they hold a JSON object, once more signed with the digest of their values. A load either
// fills the record (and what it filled saves and loads back to the same bytes), or keeps the record
// with the invalid-hash warning (and a copy of the file beside it), or fails with a save file or file error
// naming the file and keeps the record. Loading never changes the file, and the data manager plays on in
// every case.

#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Sha256.h"
#include "persistence/DataManager.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

using namespace LevelManagement::Data;
using engine::LogLevel;

namespace {

const char kFile[] = "saveData1.sav";

SaveData Sentinel() {
    SaveData d;
    d.playerName = "Sentinel";
    d.masterVolume = 0.25f;
    d.sfxVolume = 0.5f;
    d.musicVolume = 0.75f;
    d.hashValue = "sentinel";
    return d;
}

bool Same(const SaveData& a, const SaveData& b) {
    return a.ToJson() == b.ToJson();
}

/// Loads `bytes` as the save file and checks the outcome.
void LoadAndCheck(const std::string& bytes) {
    const fuzz::DataFolder folder;
    folder.WriteRaw(kFile, bytes);
    {
        fuzz::QuietWorld world(folder);
        JsonSaver saver;
        SaveData record = Sentinel();
        bool threw = false;
        try {
            fuzz::Check(saver.Load(record), "Load is false only without a file");
        } catch (const SaveFileError& e) {
            threw = true;
            fuzz::Check(std::string(e.what()).find(kFile) != std::string::npos, "the error names the file");
        } catch (const engine::FileError& e) {
            threw = true;
            fuzz::Check(std::string(e.what()).find(kFile) != std::string::npos, "the error names the file");
        }
        fuzz::Check(folder.Read(kFile) == bytes, "loading leaves the file as it is");
        const bool refused = world->Logs().Count("JSONSAVER load: invalid hash.") == 1;
        if (refused) {
            bool found = false;
            fuzz::Check(folder.Read(std::string(kFile) + ".damaged", &found) == bytes && found,
                        "a file refused for its digest is kept beside it; folder: " + folder.Listing());
        }
        if (threw || refused) {
            fuzz::Check(Same(record, Sentinel()), "a refused file leaves the record as it was");
        } else {
            fuzz::Check(world.Count(LogLevel::Warning) == 0,
                        "an accepted file loads quietly:\n" + world.Lines());
            // What was accepted saves, loads back the same, and saves to the same bytes again.
            saver.Save(record);
            const std::string written = folder.Read(kFile);
            SaveData again;
            fuzz::Check(saver.Load(again) && Same(again, record), "a saved record loads back:\n" + written);
            saver.Save(again);
            fuzz::Check(folder.Read(kFile) == written, "saving the same values writes the same bytes");
            fuzz::Check(world.Count(LogLevel::Warning) == 0, "the round trip is quiet:\n" + world.Lines());
        }
    }
    // The data manager, as the menus use it, never lets a bad file stop play.
    folder.WriteRaw(kFile, bytes);
    fuzz::QuietWorld world(folder);
    auto* manager = world->CreateObject("DataManager")->AddComponent<DataManager>();
    manager->Load();
    manager->Load();
    // A file refused for its digest adds one line to each load's warning, naming it and its copy.
    int dropped = 0;
    // Matched right after the quoted path: a parse error's message quotes the file's own bytes,
    // which may hold the same words.
    const std::string prefix = "JSONSAVER load: '";
    const std::string refused = "' does not match its digest: its values are dropped";
    for (const auto& line : world->Logs().Lines()) {
        if (line.text.rfind(prefix, 0) != 0) continue;
        const size_t end = line.text.find("' ", prefix.size());
        dropped += end != std::string::npos && line.text.compare(end, refused.size(), refused) == 0;
    }
    fuzz::Check(dropped == world->Logs().Count("JSONSAVER load: invalid hash."),
                "each refusal for the digest names the file:\n" + world.Lines());
    fuzz::Check(world.Count(LogLevel::Warning) - dropped <= 2 && world.Count(LogLevel::Error) == 0,
                "the data manager warns at most once a load and plays on:\n" + world.Lines());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    LoadAndCheck(bytes);

    // The same values signed as the game signs them, so the fill path is fuzzed too.
    if (!engine::Files::IsValidUtf8(bytes)) return 0;
    engine::OrderedJson json;
    try {
        json = engine::ParseJsonAs<engine::OrderedJson>(bytes);  // deep nesting refused, as the game does
    } catch (const engine::JsonError&) {
        return 0;
    }
    if (!json.is_object()) return 0;
    json["hashValue"] = "";
    std::string text;
    try {
        text = json.dump();
    } catch (const engine::OrderedJson::exception&) {
        return 0;
    }
    SaveData values;
    try {
        values.FillFromJson(text);
    } catch (const SaveFormatError&) {
        LoadAndCheck(text);  // values of the wrong kind: refused with a message
        return 0;
    }
    values.hashValue = "";
    json["hashValue"] = engine::Sha256::HexOf(values.ToJson());
    LoadAndCheck(json.dump());
    return 0;
}
