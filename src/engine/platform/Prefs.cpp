#include "engine/platform/Prefs.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace engine {

namespace {

// The file is small; anything much larger is not one of ours.
constexpr size_t kMaxFileBytes = 1024 * 1024;

struct PrefsState {
    std::string path;  // the file the values were read from
    std::map<std::string, int> values;
    bool writable = true;      // false when writing would destroy a file we could not read
    bool writeFailed = false;  // the last write failed (warned once until one succeeds)
    int batchDepth = 0;        // open Prefs::Batch scopes: while above 0 changes wait in memory
    bool pending = false;      // a change waits for the end of the outermost batch
};

const char kStateKey = 0;

/// Reads the file into values; throws JsonError for a damaged file.
std::map<std::string, int> Parse(const std::string& text) {
    const Json json = ParseJson(text);
    if (!json.is_object())
        throw JsonError("expected a JSON object of integers, found " + std::string(json.type_name()));
    std::map<std::string, int> values;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const Json& v = it.value();
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
            throw JsonError("key '" + it.key() + "' does not hold an integer");
        values[it.key()] = static_cast<int>(v.get<int64_t>());
    }
    return values;
}

void Load(PrefsState& state, const std::string& path) {
    const int batchDepth = state.batchDepth;  // the open batches go on over the new file
    state = PrefsState{};
    state.path = path;
    state.batchDepth = batchDepth;
    std::string problem;
    try {
        const std::optional<std::string> text = Files::ReadTextIfPresent(path, kMaxFileBytes);
        if (text) state.values = Parse(*text);
        return;
    } catch (const FileError& e) {
        if (!e.BadContent()) {
            // Unreadable is not damaged: keep the file as it is and do not write over it.
            state.writable = false;
            Log::Warning(std::string("PREFS: stored settings not read (") + e.what() +
                         "); playing on without them, changes are kept until the game ends");
            return;
        }
        problem = e.what();
    } catch (const JsonError& e) {
        problem = e.what();
    }
    state.values.clear();
    if (Files::AnotherCopyOwnsDataFolder()) {
        // Only the copy that writes the folder moves its files.
        state.writable = false;
        Log::Warning("PREFS: stored settings file '" + path + "' is damaged (" + problem +
                     "); playing on with no stored settings, the file is left as it is");
        return;
    }
    const std::string aside = Files::AsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        state.writable = false;
        Log::Warning("PREFS: stored settings file '" + path + "' is damaged (" + problem +
                     ") and could not be set aside (" + ec.message() +
                     "); playing on with no stored settings, the file is left as it is");
        return;
    }
    Log::Warning("PREFS: stored settings file '" + path + "' is damaged (" + problem + "); kept as '" +
                 aside + "', playing on with no stored settings");
}

void Save(PrefsState& state);

PrefsState& StateOf(World& world) {
    return world.ClassFieldSlot<PrefsState>(&kStateKey, PrefsState{});
}

PrefsState& Current() {
    World& world = World::Current();
    PrefsState& state = StateOf(world);
    const std::string path = Files::DataFolder(world) + "/" + Prefs::kFileName;
    if (state.path != path) {
        // The data folder moved inside a batch: what waits goes to the file it was made for.
        if (state.pending) Save(state);
        Load(state, path);
    }
    return state;
}

/// Writes the values now, or marks them for the end of the open batch.
void Changed(PrefsState& state) {
    if (state.batchDepth > 0) {
        state.pending = true;
        return;
    }
    Save(state);
}

void Save(PrefsState& state) {
    state.pending = false;
    // Another copy of the game writes the folder: its warning said this copy does not save.
    if (!state.writable || Files::AnotherCopyOwnsDataFolder()) return;
    auto fail = [&](const std::string& why) {
        if (!state.writeFailed)
            Log::Warning("PREFS: stored settings not saved (" + why +
                         "); playing on, the values are kept until the game ends");
        state.writeFailed = true;
    };
    Json json = Json::object();
    for (const auto& [key, value] : state.values) json[key] = value;
    const std::string text = json.dump() + "\n";  // compact: as many keys as possible fit the limit
    if (text.size() > kMaxFileBytes) {
        // The reader would refuse the file and set every setting aside: keep the last good one.
        fail("'" + state.path + "' would be " + std::to_string(text.size()) + " bytes, more than the " +
             std::to_string(kMaxFileBytes) + " the game reads back; the last saved file is kept");
        return;
    }
    try {
        Files::WriteText(state.path, text);
        state.writeFailed = false;
    } catch (const FileError& e) {
        fail(e.what());
    }
}

}  // namespace

bool Prefs::HasKey(const std::string& key) {
    return Current().values.count(key) > 0;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const PrefsState& state = Current();
    auto it = state.values.find(key);
    return it == state.values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    if (!Files::IsValidUtf8(key)) {
        Log::Warning("PREFS: a key that is not UTF-8 text is not stored");
        return;
    }
    PrefsState& state = Current();
    auto [it, added] = state.values.try_emplace(key, value);
    if (!added && it->second == value && !state.writeFailed) return;
    it->second = value;
    Changed(state);
}

void Prefs::DeleteKey(const std::string& key) {
    PrefsState& state = Current();
    if (state.values.erase(key) > 0) Changed(state);
}

Prefs::Batch::Batch() : world_(&World::Current()) {
    ++Current().batchDepth;
}

Prefs::Batch::~Batch() {
    PrefsState& state = StateOf(*world_);
    if (--state.batchDepth > 0 || !state.pending) return;
    // The write checks the folder's lock and logs through the current world: the batch's own.
    World* current = World::CurrentOrNull();
    if (current != world_) world_->MakeCurrent();
    try {
        Save(state);
    } catch (const std::exception& e) {
        // Save reports what it can as a warning; anything else must not leave a destructor.
        Log::Warning(std::string("PREFS: stored settings not saved (") + e.what() +
                     "); playing on, the values are kept until the game ends");
    }
    if (current && current != world_) current->MakeCurrent();
}

std::map<std::string, int> Prefs::All() {
    return Current().values;
}

std::string Prefs::FilePath() {
    return Files::DataPath(kFileName);
}

}  // namespace engine
