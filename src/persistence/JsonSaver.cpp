#include "persistence/JsonSaver.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace LevelManagement::Data {

namespace fs = std::filesystem;

namespace {

// The per-user data folder: $XDG_DATA_HOME/match3, or ~/.local/share/match3.
std::string DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/match3";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/match3";
    return ".";
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw SaveFileError("JSONSAVER " + what + " " + path + ": " + std::strerror(error));
}

std::string ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) Fail("load: cannot open", path, errno);
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) Fail("load: cannot read", path, error ? error : EIO);
    return text;
}

// Writes `text` to `temp`, flushes it to the disk and renames it over `path`: readers see the old
// file or the new one, never a part. On failure the temporary file is removed and `path` is as it was.
void WriteReplacing(const std::string& path, const std::string& temp, const std::string& text) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("save: cannot create", temp, errno);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            fs::remove(temp, ignored);
            Fail("save: cannot write", temp, error);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        fs::remove(temp, ignored);
        Fail("save: cannot flush", temp, error);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        fs::remove(temp, ignored);
        Fail("save: cannot replace", path, error);
    }
    // Make the rename itself durable.
    const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::string JsonSaver::GetSaveFilename() {
    return DataFolder() + "/" + _filename;
}

std::string JsonSaver::TempFilename() {
    return GetSaveFilename() + ".tmp";
}

void JsonSaver::Save(SaveData& data) {
    data.hashValue = "";
    data.hashValue = GetSHA256(data.ToJson());
    WriteReplacing(GetSaveFilename(), TempFilename(), data.ToJson());
}

bool JsonSaver::Load(SaveData& data) {
    const std::string path = GetSaveFilename();
    std::error_code ignored;
    // A temporary file is only ever left by a save that crashed before its rename: the save file
    // still holds the last complete save, so the leftover goes.
    if (fs::is_regular_file(TempFilename(), ignored)) fs::remove(TempFilename(), ignored);
    if (!fs::exists(path, ignored)) return false;
    const std::string text = ReadWholeFile(path);
    try {
        if (CheckData(text)) {
            data.FillFromJson(text);
        } else {
            engine::Log::Warning("JSONSAVER load: invalid hash.");
        }
    } catch (const SaveFormatError& e) {
        throw SaveFileError("JSONSAVER load: " + path + " is not a save file: " + e.what());
    }
    return true;
}

void JsonSaver::Delete() {
    std::error_code ignored;
    fs::remove(GetSaveFilename(), ignored);
    fs::remove(TempFilename(), ignored);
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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw SaveFileError("JSONSAVER: SHA-256 failed");
    return GetHexStringFromHash({digest, length});
}

}  // namespace LevelManagement::Data
