#pragma once
// RasterCache: the sprites a start of the game rasterises before it first comes to rest, kept in a
// file of the data folder, so that the next start reads their pixels instead of rasterising them
// again. An entry is found by the digest of the sprite's description and its two sizes, and its
// pixels carry their own digest: a damaged entry or file is ignored (said once), rasterised again,
// and the file is made again. Only the pixels of entries in use are read. The file is written with
// the crash-safe write, and only by the copy of the game that holds the data folder's lock.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "engine/platform/Sha256.h"

namespace engine {

class RasterCache {
  public:
    /// The cache file's name in the data folder.
    static constexpr const char* kFileName = "raster.cache";
    /// The file's size at most: the entries used in this run first, then older ones.
    static constexpr size_t kMaxFileBytes = 12 * 1024 * 1024;
    /// The rasteriser's version: a change to what SpriteArt::RasteriseAt makes must change it, so
    /// that files made by the older code are not used.
    static constexpr uint32_t kRasteriserVersion = 1;

    /// A cache kept in the file at `path` (read on first use; a missing file is an empty cache).
    explicit RasterCache(std::string path);

    /// The pixels of `description` (of `width` x `height`) rasterised at `outWidth` x `outHeight`:
    /// from the file when an intact entry is there, else rasterised now (and kept for Save while
    /// the start is recorded).
    void RasteriseAt(const Json& description, int width, int height, int outWidth, int outHeight,
                     std::vector<uint32_t>& out);
    /// Reads the file and the pixels of all its entries, checked, ahead of use: meant for a worker
    /// thread while the window opens (nothing else may use the cache until it returns). It logs
    /// nothing: what it found wrong is said by the next RasteriseAt or Save.
    void Preload();
    /// Ends the recording of the start: writes the file when something was rasterised (or found
    /// damaged) since it was read, unless another copy of the game owns the data folder. What is
    /// rasterised later is not kept (a pulse drawn at a new size every frame would only churn the
    /// file). A failed write is one warning; the old file stays.
    void Save();

    /// Sprites rasterised here (not found in the file) and found in the file, since the start.
    int Made() const { return made_; }
    int Found() const { return found_; }
    const std::string& Path() const { return path_; }

    /// The cache that the current world's sprites use (nullptr: each is rasterised every time).
    static std::shared_ptr<RasterCache> Current();
    /// Gives the current world a cache (nullptr: none).
    static void Use(std::shared_ptr<RasterCache> cache);

  private:
    using Key = Sha256::Digest;
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Stored {           // an entry of the file
        uint64_t offset = 0;  // of its pixels
        int width = 0, height = 0;
        Sha256::Digest digest{};
        int64_t used = -1;  // the order of first use in this run; -1: not used
    };
    struct Fresh {  // rasterised in this run, not yet written
        Key key;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        int64_t used = 0;
    };
    void Load();
    bool ReadPixels(const Stored& s, std::vector<uint32_t>& out);
    void Damaged(const std::string& why);
    void Say();  // logs the messages kept by Load
    std::string path_;
    bool loaded_ = false;
    bool recording_ = true;
    bool changed_ = false;
    int64_t uses_ = 0;
    int made_ = 0, found_ = 0;
    std::ifstream file_;
    std::unordered_map<Key, Stored, KeyHash> stored_;
    std::vector<Key> storedOrder_;  // file order
    std::vector<Fresh> new_;
    std::unordered_map<Key, std::vector<uint32_t>, KeyHash> preloaded_;  // checked, not yet used
    std::vector<std::pair<bool, std::string>> messages_;                 // (warning?, text)
};

}  // namespace engine
