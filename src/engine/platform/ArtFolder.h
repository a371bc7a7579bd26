#pragma once
// LoadArtFolder: the one loader of the folders of art described as data (assets/sprites,
// assets/sounds): every ".json" file in name order, each passed on with its source label.
// SharedArtFolders: the same, parsed once per process and shared (read-only) between worlds
// while the folder's files read the same.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

using ArtTextLoader = std::function<void(const std::string& text, const std::string& source)>;

/// Reads every ".json" file of `folder` and calls `load(text, "assets/<kind>/<file name>")` for
/// each. A folder that cannot be read is one warning ("<Kind>: ...; <kind> will be missing"), a
/// file that cannot be read one error ("<Kind>: ...; its <kind> are missing"); the rest still load.
void LoadArtFolder(const std::string& folder, const std::string& kind, const ArtTextLoader& load);
/// The second half of LoadArtFolder: `load` for each file read (an error for each one that was not).
void LoadArtFiles(const std::vector<FolderFile>& files, const std::string& kind, const ArtTextLoader& load);

/// Parsed art folders kept for the whole process, so a new world (a test, a bot game) does not
/// parse the same files again. An entry is used only when the folder's files read exactly the
/// same as when it was parsed (names and whole texts compared), and the messages that parse
/// logged are logged again into the asking world, so each world sees what a fresh read tells it.
class SharedArtFolders {
  public:
    /// Folders kept at most (the least recently used go first).
    static constexpr size_t kMaxFolders = 8;

    /// The art of `folder` as LoadArtFolder would fill a new `Art` (`load(art, text, source)` for
    /// each file), or the one made before from the same files.
    template <typename Art>
    static std::shared_ptr<const Art> Get(
        const std::string& folder, const std::string& kind,
        const std::function<void(Art& art, const std::string& text, const std::string& source)>& load) {
        return std::static_pointer_cast<const Art>(
            GetErased(folder, kind, [&](const std::vector<FolderFile>& files) {
                auto art = std::make_shared<Art>();
                LoadArtFiles(files, kind, [&](const std::string& text, const std::string& source) {
                    load(*art, text, source);
                });
                return std::shared_ptr<const void>(std::move(art));
            }));
    }
    /// How many times a folder has been parsed rather than shared, in this process (tests).
    static size_t Parses();

  private:
    using Make = std::function<std::shared_ptr<const void>(const std::vector<FolderFile>& files)>;
    static std::shared_ptr<const void> GetErased(const std::string& folder, const std::string& kind,
                                                 const Make& make);

    struct Entry {
        std::string folder, kind;
        std::vector<FolderFile> files;
        std::shared_ptr<const void> art;
        std::vector<LogLine> messages;
    };
    // Process-wide on purpose: the entries are immutable parses of whole file texts, so sharing
    // them changes nothing a world sees but its load time.
    static inline std::mutex mutex_;
    static inline std::vector<Entry> entries_;  // the most recently used last
    static inline size_t parses_ = 0;
};

}  // namespace engine
