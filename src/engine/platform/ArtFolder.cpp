/*
 * Reads folders of JSON art files and hands their texts to a loader, or shares an earlier parse of
 * the same files. The shared route still reads the folder on each request and compares whole
 * texts, so it saves the parsing, not the reading. Cached entries carry the log lines their parse
 * produced, which are replayed on reuse. One mutex guards the entries and the parse count, and is
 * released while parsing.
 */
#include "engine/platform/ArtFolder.h"

#include <cctype>
#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace {
std::string Title(const std::string& kind) {
    std::string title = kind;
    // toupper needs a value in the unsigned char range, hence the cast: "sounds" becomes "Sounds",
    // and an empty kind stays empty.
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

// Compares position by position, so the same files in another order count as different. Read
// errors are compared too, as they affect what the loader was given.
bool SameFiles(const std::vector<FolderFile>& a, const std::vector<FolderFile>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].error != b[i].error || a[i].text != b[i].text) return false;
    return true;
}

/// The folder's files, or nothing after the warning that it cannot be read.
bool ReadArtFolder(const std::string& folder, const std::string& kind, std::vector<FolderFile>& files) {
    try {
        files = Files::ReadFolder(folder, ".json");
        return true;
    } catch (const FileError& e) {
        Log::Warning(Title(kind) + ": " + e.what() + "; " + kind + " will be missing");
        return false;
    }
}
}  // namespace

void LoadArtFiles(const std::vector<FolderFile>& files, const std::string& kind, const ArtTextLoader& load) {
    for (const auto& f : files) {
        if (!f.error.empty()) {
            Log::Error(Title(kind) + ": " + f.error + "; its " + kind + " are missing");
            continue;
        }
        load(f.text, "assets/" + kind + "/" + f.name);
    }
}

void LoadArtFolder(const std::string& folder, const std::string& kind, const ArtTextLoader& load) {
    std::vector<FolderFile> files;
    if (ReadArtFolder(folder, kind, files)) LoadArtFiles(files, kind, load);
}

std::shared_ptr<const void> SharedArtFolders::GetErased(const std::string& folder, const std::string& kind,
                                                        const Make& make) {
    std::vector<FolderFile> files;
    // A failed read is neither stored nor counted as a parse, so the next request tries the folder
    // again.
    if (!ReadArtFolder(folder, kind, files)) return make({});  // nothing to share: an empty art
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->folder != folder || it->kind != kind || !SameFiles(it->files, files)) continue;
            // Moves the entry to the back, which marks it as most recently used. The erase
            // invalidates the iterator, which is harmless because the loop is left by the return
            // below.
            Entry entry = std::move(*it);
            entries_.erase(it);
            for (const LogLine& line : entry.messages) {
                if (line.level == LogLevel::Error)
                    Log::Error(line.text);
                else if (line.level == LogLevel::Warning)
                    Log::Warning(line.text);
                else
                    Log::Info(line.text);
            }
            std::shared_ptr<const void> art = entry.art;
            entries_.push_back(std::move(entry));
            return art;
        }
    }
    // Parsed outside the lock; what it logs is kept with it (read back from the world's log).
    World* world = World::CurrentOrNull();
    // Written() before and after the parse tells how many lines it added. If the count goes from
    // 10 to 13, the last three lines are the parse's messages.
    const size_t before = world ? world->Logs().Written() : 0;
    std::shared_ptr<const void> art = make(files);
    // Two threads may have parsed the same folder at once. Each returns its own art, and the later
    // one replaces the other's entry below.
    std::lock_guard<std::mutex> lock(mutex_);
    ++parses_;
    if (!world) return art;  // its messages went to stderr only: not kept
    const std::vector<LogLine>& lines = world->Logs().Lines();
    const size_t logged = world->Logs().Written() - before;
    if (logged > lines.size()) return art;  // some were dropped from the log already: not kept
    Entry entry{folder, kind, std::move(files), art,
                std::vector<LogLine>(lines.end() - static_cast<long>(logged), lines.end())};
    // Dropping this folder's old entry first means a changed folder does not push out another one
    // when the cache is full.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->folder == folder && it->kind == kind) {
            entries_.erase(it);  // the folder's older files
            break;
        }
    // The front entry is the least recently used, since hits and new entries go to the back.
    if (entries_.size() >= kMaxFolders) entries_.erase(entries_.begin());
    entries_.push_back(std::move(entry));
    return art;
}

size_t SharedArtFolders::Parses() {
    std::lock_guard<std::mutex> lock(mutex_);
    return parses_;
}

}  // namespace engine
