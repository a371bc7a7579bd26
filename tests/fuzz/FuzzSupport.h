#pragma once
// Shared pieces of the fuzz targets: a data folder reused by every input, quiet worlds that use
// it, and a check that stops the run with a message (libFuzzer records the input as a crash).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace fuzz {

/// Stops the process with `what` on stderr when `ok` is false.
void Check(bool ok, const std::string& what);

/// The input as a string of bytes.
inline std::string Bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// The process's data folder, emptied for each input.
class DataFolder {
  public:
    /// Empties the shared folder.
    DataFolder();
    const std::string& Path() const;
    std::string operator/(const std::string& name) const { return Path() + "/" + name; }
    /// Writes bytes as they are (no UTF-8 check: inputs are any bytes).
    void WriteRaw(const std::string& name, std::string_view bytes) const;
    /// The file's bytes; `found` tells whether there was a readable file.
    std::string Read(const std::string& name, bool* found = nullptr) const;
    bool Exists(const std::string& name) const;
    /// Names of the entries in the folder, sorted.
    std::string Listing() const;
};

/// A world that logs quietly and keeps its data in `folder`.
class QuietWorld {
  public:
    explicit QuietWorld(const DataFolder& folder);
    engine::World& operator*() { return world_; }
    engine::World* operator->() { return &world_; }
    /// Lines logged at this level.
    int Count(engine::LogLevel level);
    /// All logged lines, one per line (for check messages).
    std::string Lines();

  private:
    engine::World world_;
};

}  // namespace fuzz
