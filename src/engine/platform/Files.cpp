#include "engine/platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

/// A temporary data folder that is removed with its world.
struct TempFolder {
    std::string path;
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

/// An open lock file whose lock this world holds; closing it lets the lock go.
struct LockFile {
    int fd = -1;
    ~LockFile() {
        if (fd >= 0) ::close(fd);
    }
};

enum class FolderLock {
    Held,         // this world writes the folder
    HeldByOther,  // another copy (or world) does: this one writes nothing there
    None,         // no lock could be taken (a read-only folder): writes go on and report failures
};

struct DataFolderState {
    std::string folder;  // empty until chosen or made
    bool ensured = false;
    FolderLock lock = FolderLock::None;
    std::shared_ptr<TempFolder> temp;
    std::shared_ptr<LockFile> lockFile;
};

const char kStateKey = 0;

DataFolderState& StateOf(World& world) {
    return world.ClassFieldSlot<DataFolderState>(&kStateKey, DataFolderState{});
}

std::string Reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what + " '" + path + "': " + Reason(error));
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

/// Whether a name in the data folder is one of the temporary files writes use (".NAME.XXXXXXXX.tmp",
/// or ".NAME.tmp" of earlier versions).
bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    return name.size() > 1 + kSuffix.size() && name.front() == '.' &&
           name.substr(name.size() - kSuffix.size()) == kSuffix;
}

/// Removes the temporary files that writes of earlier runs left (a crash before the rename: the
/// real file still holds the last complete write). Anything else at such a name (a folder, a pipe,
/// a link) is not ours: it is left as it is, named in a warning; writes use other names.
void RemoveLeftovers(World& world, const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            ::unlink(path.c_str());
            continue;
        }
        const char* kind = S_ISDIR(st.st_mode) ? "a folder" : S_ISLNK(st.st_mode) ? "a link" : "not a file";
        world.Logs().Write(LogLevel::Warning, "FILES: '" + path +
                                                  "' has the name of a temporary file but is " + kind +
                                                  "; it is left as it is, saves use other names");
    }
}

/// Takes the lock of the world's data folder (made already) and, when it gets it, clears leftovers.
void TakeLock(World& world, DataFolderState& state) {
    state.lock = FolderLock::None;
    state.lockFile.reset();
    const std::string path = state.folder + "/" + Files::kLockFileName;
    // No link is followed and nothing blocks (a pipe at the name opens at once and is refused below).
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    auto cannot = [&](const std::string& reason) {
        world.Logs().Write(LogLevel::Warning, "FILES: cannot lock the data folder '" + state.folder + "' ('" +
                                                  path + "': " + reason +
                                                  "); saving goes on without the lock, files that "
                                                  "earlier runs left are kept");
    };
    if (fd < 0) {
        // A folder that cannot be written (or made): the writes themselves say so.
        if (errno == EACCES || errno == EROFS || errno == ENOENT || errno == ENOTDIR || errno == ENOSPC ||
            errno == EDQUOT)
            return;
        cannot(Reason(errno));
        return;
    }
    auto lockFile = std::make_shared<LockFile>();
    lockFile->fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        cannot("it is not a regular file");
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            cannot(Reason(errno));
            return;
        }
        state.lock = FolderLock::HeldByOther;
        world.Logs().Write(LogLevel::Warning,
                           "FILES: another copy of the game is using the data folder '" + state.folder +
                               "'; this copy plays on without saving (stored settings and the save file are "
                               "read, changes are kept until the game ends)");
        return;
    }
    state.lock = FolderLock::Held;
    state.lockFile = std::move(lockFile);
    RemoveLeftovers(world, state.folder);
}

/// Eight random letters and digits for a temporary file's name.
std::string RandomPart() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[8] = {};
#ifdef __EMSCRIPTEN__
    // The web build's C library has no getrandom; getentropy draws from the browser's generator.
    const bool drawn = ::getentropy(bytes, sizeof bytes) == 0;
#else
    const bool drawn = ::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bytes);
#endif
    if (!drawn) {
        // No entropy yet (very early boot): the clock and the process still make names that
        // differ; O_EXCL makes a clash a retry, never a shared file.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        uint64_t mix = static_cast<uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                       static_cast<uint64_t>(::getpid()) << 32 ^ static_cast<uint64_t>(now.tv_sec);
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix >> 8 | mix << 56;
        }
    }
    std::string out;
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return out;
}

// In the web build the data folder lives in memory and the page copies it to the browser's
// storage: each finished write or delete tells the page (Module.onDataWritten), which stores it.
void TellPageOfChange() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["onDataWritten"]) Module["onDataWritten"]();
    });
#endif
}

/// Whether `path` is the folder `root` or inside it (both absolute; compared as written).
bool IsInside(const fs::path& path, const std::string& root) {
    const std::string normal = path.lexically_normal().string();
    return normal.compare(0, root.size(), root) == 0 &&
           (normal.size() == root.size() || normal[root.size()] == '/');
}

void SyncFolder(const fs::path& folder) {
    // Makes the rename itself durable; a failure here leaves a correct file, so it is ignored.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string Files::UserDataFolder() {
    // XDG: a relative $XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / kGameFolder).string();
    return (fs::path(HomeFolder()) / ".local" / "share" / kGameFolder).string();
}

std::string Files::DataFolder() {
    return DataFolder(World::Current());
}

std::string Files::DataFolder(World& world) {
    DataFolderState& state = StateOf(world);
    if (state.folder.empty()) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "match3-data-XXXXXX").string();
        if (ec) pattern = "/tmp/match3-data-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) Fail("cannot make a temporary data folder", pattern, errno);
        state.temp = std::make_shared<TempFolder>();
        state.temp->path = buffer.data();
        state.folder = state.temp->path;
        state.ensured = true;
        state.lock = FolderLock::Held;  // a fresh folder nobody else knows: no lock file needed
    }
    if (!state.ensured) {
        // A folder that cannot be made shows up as a clear error on the first write.
        std::error_code ec;
        fs::create_directories(state.folder, ec);
        state.ensured = true;
        TakeLock(world, state);
    }
    return state.folder;
}

void Files::SetDataFolder(World& world, const std::string& folder) {
    DataFolderState& state = StateOf(world);
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    state.folder = (ec ? fs::path(folder) : absolute).lexically_normal().string();
    if (state.folder.size() > 1 && state.folder.back() == '/') state.folder.pop_back();
    state.ensured = false;
    state.lock = FolderLock::None;
    state.lockFile.reset();  // the lock of an earlier folder goes with it
}

void Files::UseUserDataFolder(World& world) {
    SetDataFolder(world, UserDataFolder());
}

std::string Files::DataPath(const std::string& fileName) {
    return DataFolder() + "/" + fileName;
}

bool Files::AnotherCopyOwnsDataFolder() {
    return AnotherCopyOwnsDataFolder(World::Current());
}

bool Files::AnotherCopyOwnsDataFolder(World& world) {
    DataFolder(world);  // the first use takes the lock
    return StateOf(world).lock == FolderLock::HeldByOther;
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Files::ReadText(const std::string& path, size_t maxBytes) {
    std::string text = ReadBytes(path, maxBytes);
    if (!IsValidUtf8(text)) throw FileError("cannot read '" + path + "': it is not UTF-8 text", true);
    return text;
}

std::optional<std::string> Files::ReadTextIfPresent(const std::string& path, size_t maxBytes) {
    std::optional<std::string> text = ReadBytesIfPresent(path, maxBytes);
    if (text && !IsValidUtf8(*text))
        throw FileError("cannot read '" + path + "': it is not UTF-8 text", true);
    return text;
}

std::string Files::ReadBytes(const std::string& path, size_t maxBytes) {
    std::optional<std::string> bytes = ReadBytesIfPresent(path, maxBytes);
    if (!bytes) Fail("cannot read", path, ENOENT);
    return std::move(*bytes);
}

std::optional<std::string> Files::ReadBytesIfPresent(const std::string& path, size_t maxBytes) {
    // Not blocking: opening a named pipe for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (!Exists(path)) return std::nullopt;  // (a dangling link is there: it cannot be read)
        Fail("cannot read", path, error);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) throw FileError("cannot read '" + path + "': it is a folder, not a file");
    if (!S_ISREG(st.st_mode))  // a pipe, a device: reading could block or never end
        throw FileError("cannot read '" + path + "': it is not a regular file");
    if (st.st_size > 0 && static_cast<size_t>(st.st_size) > maxBytes)
        throw FileError("cannot read '" + path + "': " + std::to_string(st.st_size) +
                            " bytes is too large (at most " + std::to_string(maxBytes) + ")",
                        true);
    // Read straight into the text; one byte more than the size seen, so that a file of that size
    // ends with the second read (a file that grew meanwhile is read on, up to the limit).
    std::string text(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1, '\0');
    size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(std::min(text.size() * 2, maxBytes + 1));
        const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
        if (used > maxBytes)
            throw FileError("cannot read '" + path + "': larger than " + std::to_string(maxBytes) + " bytes",
                            true);
    }
    text.resize(used);
    return text;
}

std::vector<FolderFile> Files::ReadFolder(const std::string& folder, std::string_view extension,
                                          size_t maxBytes) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw FileError("no folder '" + folder + "'");
    std::vector<std::string> names;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != extension) continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    if (ec) Fail("cannot list folder", folder, ec.value());
    std::sort(names.begin(), names.end());
    std::vector<FolderFile> files;
    files.reserve(names.size());
    for (auto& name : names) {
        FolderFile file{name, {}, {}};
        try {
            file.text = ReadText((fs::path(folder) / name).string(), maxBytes);
        } catch (const FileError& e) {
            file.error = e.what();
        }
        files.push_back(std::move(file));
    }
    return files;
}

void Files::WriteText(const std::string& path, std::string_view text) {
    if (!IsValidUtf8(text)) throw FileError("cannot write '" + path + "': the text is not valid UTF-8");
    WriteBytes(path, text);
}

void Files::WriteBytes(const std::string& path, std::string_view text) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!target.has_filename()) throw FileError("cannot write '" + path + "': no file name");
    bool flush = true;
    if (World* world = World::CurrentOrNull()) {
        const DataFolderState& state = StateOf(*world);
        if (state.lock == FolderLock::HeldByOther && folder.lexically_normal() == fs::path(state.folder))
            throw FileError("cannot write '" + path + "': another copy of the game owns the data folder");
        // The world's temporary folder goes with it: flushing what is written there keeps nothing.
        if (state.temp && IsInside(folder, state.temp->path)) flush = false;
    }
    // A fresh name each time, created new (O_EXCL: never a file, pipe or link that is already
    // there), so two writers never share a temporary file and nothing planted at a name is
    // followed. A writer killed half-way leaves its file for the next start to remove.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = (folder / ("." + target.filename().string() + "." + RandomPart() + ".tmp")).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && (errno != EEXIST || attempt == 16)) Fail("cannot write", path, errno);
    }
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail("cannot write", path, error);
    };
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (flush && ::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot write", path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot write", path, error);
    }
    if (flush) SyncFolder(folder);
    TellPageOfChange();
}

std::string Files::AsideName(const std::string& path) {
    std::string candidate = path + ".damaged";
    for (int n = 2; Exists(candidate); ++n) candidate = path + ".damaged-" + std::to_string(n);
    return candidate;
}

std::string Files::KeepCopyAside(const std::string& path, std::string_view text) {
    std::string candidate = path + ".damaged";
    for (int n = 2; Exists(candidate); ++n) {
        try {
            if (ReadText(candidate) == text) return candidate;  // kept already
        } catch (const FileError&) {
            // Not this one: try the next name.
        }
        candidate = path + ".damaged-" + std::to_string(n);
    }
    WriteText(candidate, text);
    return candidate;
}

bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        TellPageOfChange();
        return true;
    }
    if (errno == ENOENT) return false;
    Fail("cannot delete", path, errno);
}

bool Files::IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time (most of our text is ASCII).
        uint64_t word;
        while (i + sizeof word <= n) {
            std::memcpy(&word, s + i, sizeof word);
            if (word & 0x8080808080808080ull) break;
            i += sizeof word;
        }
        if (i == n) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace engine
