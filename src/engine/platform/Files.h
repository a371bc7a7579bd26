#pragma once
// Files: the per-user data folder of the game and whole-file UTF-8 text access. Writes are
// atomic (a crash leaves the complete old file or the complete new one, never half of either);
// failures throw FileError with a message naming the path and the reason. One copy of the game
// at a time writes a data folder: the one holding the folder's lock file.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A file could not be read, written or deleted; what() names the path and the reason.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const std::string& message, bool badContent = false)
        : std::runtime_error(message), badContent_(badContent) {}
    /// The file was read but is not acceptable text (not UTF-8, too large): damaged, not unreadable.
    bool BadContent() const { return badContent_; }

  private:
    bool badContent_;
};

/// One file of a folder read by Files::ReadFolder: its name, and its text or why it could not be read.
struct FolderFile {
    std::string name;   // the file name without the folder
    std::string text;   // the whole file when `error` is empty
    std::string error;  // the FileError message when the file could not be read
};

class Files {
  public:
    /// The game's folder name inside the user's data folder.
    static constexpr const char* kGameFolder = "match3";
    /// Reads larger than this are refused (a stray huge file is not loaded into memory).
    static constexpr size_t kMaxReadBytes = 16 * 1024 * 1024;
    /// The data folder's lock file: the copy of the game that holds a lock on it writes the folder.
    static constexpr const char* kLockFileName = ".lock";

    /// The user's data folder for the game: $XDG_DATA_HOME/match3, else ~/.local/share/match3.
    static std::string UserDataFolder();

    /// The current world's data folder, created when missing. Until the world is given one
    /// (SetDataFolder, UseUserDataFolder) it is a fresh temporary folder removed with the world,
    /// so tests never touch the player's files.
    static std::string DataFolder();
    static std::string DataFolder(World& world);
    /// Gives the world its data folder (the app's --data-dir flag, tests that share a folder).
    /// The first use of the folder takes its lock; the copy that gets it removes the temporary
    /// files that earlier runs left. A copy that finds the lock held by another copy (or another
    /// world) warns once and writes nothing there: see AnotherCopyOwnsDataFolder.
    static void SetDataFolder(World& world, const std::string& folder);
    /// Gives the world the user's data folder (what the game uses when no flag says otherwise).
    static void UseUserDataFolder(World& world);
    /// DataFolder() + "/" + fileName.
    static std::string DataPath(const std::string& fileName);
    /// Whether another copy of the game holds the lock of the current world's data folder: the
    /// stored settings and the save file are then read but never written (WriteText into the folder
    /// throws). False when this world holds the lock, and when no lock could be taken at all (a
    /// read-only folder: the writes themselves then report what is wrong).
    static bool AnotherCopyOwnsDataFolder();
    static bool AnotherCopyOwnsDataFolder(World& world);

    /// Whether anything (a file or a folder) is at this path.
    static bool Exists(const std::string& path);
    /// The whole file as text; throws when it cannot be read, is a folder, is larger than
    /// `maxBytes` or is not UTF-8.
    static std::string ReadText(const std::string& path, size_t maxBytes = kMaxReadBytes);
    /// The whole file as bytes (any content), with ReadText's other checks.
    static std::string ReadBytes(const std::string& path, size_t maxBytes = kMaxReadBytes);
    /// ReadText in one step for a file that may be missing: nothing when nothing is at the path
    /// (what Exists says), otherwise ReadText's text or its error.
    static std::optional<std::string> ReadTextIfPresent(const std::string& path,
                                                        size_t maxBytes = kMaxReadBytes);
    /// ReadBytes for a file that may be missing, as ReadTextIfPresent.
    static std::optional<std::string> ReadBytesIfPresent(const std::string& path,
                                                         size_t maxBytes = kMaxReadBytes);
    /// Every regular file of `folder` with the extension `extension` (".json"), sorted by name, each
    /// read whole with ReadText; a file that cannot be read carries the reason instead of stopping
    /// the rest. Throws when the folder is missing ("no folder '...'") or cannot be listed.
    static std::vector<FolderFile> ReadFolder(const std::string& folder, std::string_view extension,
                                              size_t maxBytes = kMaxReadBytes);
    /// Replaces the file with `text` through a temporary file in the same folder (written,
    /// flushed to disk, then renamed over the old one); on failure the old file is untouched. The
    /// temporary file gets a fresh name (".NAME.XXXXXXXX.tmp") and is created new: whatever
    /// stands at any other name (a pipe, a link, a folder) is never opened or followed. Inside a
    /// world's own temporary data folder (removed with the world) nothing is flushed to disk: the
    /// replacement is as atomic, but no crash could leave anything there worth keeping.
    static void WriteText(const std::string& path, std::string_view text);
    /// WriteText for any bytes (a binary file): the same atomic replacement and folder-lock check.
    static void WriteBytes(const std::string& path, std::string_view bytes);
    /// Keeps `text`, the content of the file at `path`, in a file beside it (`path` + ".damaged",
    /// then "-2", "-3", ...) unless one of those already holds exactly this text; returns that
    /// file's path. Throws FileError when it cannot be written.
    static std::string KeepCopyAside(const std::string& path, std::string_view text);
    /// The first free name of `path` + ".damaged", "-2", "-3", ... (for setting a file aside).
    static std::string AsideName(const std::string& path);
    /// Deletes a file; false when there was none. Throws when it exists but cannot be deleted.
    static bool Delete(const std::string& path);

    /// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
    /// U+10FFFF).
    static bool IsValidUtf8(std::string_view text);
};

}  // namespace engine
