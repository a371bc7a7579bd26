/*
 * Looks up rasterised sprites by digest in a file-backed index and falls back to SpriteArt for
 * what is not there. Load builds the index without keeping pixels; RasteriseAt takes pixels from
 * the preloaded map, then from the file, then from the rasteriser, whose results wait in new_.
 * Save merges both sets, ordered by the shared counter uses_, writes them and loads the result
 * again. Load only queues its messages, so that Preload can run it on a worker thread; Say logs
 * them at the next RasteriseAt or Save. Nothing here takes a lock, so calls must not overlap.
 */
#include "engine/render/RasterCache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/core/ClassField.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/SpriteArt.h"

namespace engine {

namespace {

// The file: the magic, the rasteriser's version, the entry count, then each entry's key, width,
// height and pixel digest followed by its pixels (0xRRGGBBAA, this machine's byte order).
constexpr char kMagic[8] = {'m', '3', 'r', 'a', 's', 't', 'e', 'r'};
constexpr size_t kFileHeader = 16;
// Key, width, height and digest make 72 bytes. Load also reads the 16-byte file header into a
// buffer of this size, so it must not become smaller than kFileHeader.
constexpr size_t kEntryHeader = 32 + 4 + 4 + 32;
constexpr uint32_t kMaxSide = 4096;

ClassField<std::shared_ptr<RasterCache>> g_cache;

std::string_view BytesOf(const std::vector<uint32_t>& pixels) {
    return {reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(uint32_t)};
}

void PutU32(std::string& out, uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}

uint32_t GetU32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

// The key is already a SHA-256 digest, so its leading bytes are evenly spread and serve as the
// hash.
size_t RasterCache::KeyHash::operator()(const Key& k) const {
    size_t h;
    std::memcpy(&h, k.data(), sizeof h);
    return h;
}

RasterCache::RasterCache(std::string path) : path_(std::move(path)) {}

std::shared_ptr<RasterCache> RasterCache::Current() {
    return World::CurrentOrNull() ? g_cache.Get() : nullptr;
}

void RasterCache::Use(std::shared_ptr<RasterCache> cache) {
    g_cache = std::move(cache);
}

void RasterCache::Say() {
    for (const auto& [warning, text] : messages_) {
        if (warning)
            Log::Warning(text);
        else
            Log::Info(text);
    }
    messages_.clear();
}

// Forgets every entry, even those read before the fault, and sets changed_ so that Save writes a
// new file even if nothing else was rasterised.
void RasterCache::Damaged(const std::string& why) {
    messages_.emplace_back(true, "Sprites: the cache '" + path_ + "' is damaged (" + why +
                                     "); its sprites are rasterised again");
    stored_.clear();
    storedOrder_.clear();
    changed_ = true;
}

void RasterCache::Load() {
    loaded_ = true;
    stored_.clear();
    storedOrder_.clear();
    // The stream is reused: closing one that is not open sets its fail bit, which has to be
    // cleared before the tests that follow open.
    file_.close();
    file_.clear();
    if (!Files::Exists(path_)) return;
    file_.open(path_, std::ios::binary);
    char header[kEntryHeader];
    if (!file_ || !file_.read(header, kFileHeader) || std::memcmp(header, kMagic, 8) != 0)
        return Damaged("not a cache file");
    if (GetU32(header + 8) != kRasteriserVersion) {
        messages_.emplace_back(false, "Sprites: the cache '" + path_ +
                                          "' was made by another version; sprites are rasterised again");
        changed_ = true;
        return;
    }
    file_.seekg(0, std::ios::end);
    const uint64_t size = static_cast<uint64_t>(file_.tellg());
    uint64_t at = kFileHeader;
    const uint32_t count = GetU32(header + 12);
    for (uint32_t i = 0; i < count; ++i) {
        file_.seekg(static_cast<std::streamoff>(at));
        if (!file_.read(header, kEntryHeader))
            return Damaged("it ends inside entry " + std::to_string(i + 1));
        Key key;
        std::memcpy(key.data(), header, 32);
        Stored s;
        const uint32_t w = GetU32(header + 32), h = GetU32(header + 36);
        std::memcpy(s.digest.data(), header + 40, 32);
        s.offset = at + kEntryHeader;
        const uint64_t bytes = static_cast<uint64_t>(w) * h * 4;
        // The entry header was read in full, so s.offset is at most `size` and the subtraction
        // cannot wrap. A 64 x 64 entry right after the file header has its pixels at 16 + 72 = 88
        // and ends at 88 + 16384 = 16472.
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || size - s.offset < bytes)
            return Damaged("entry " + std::to_string(i + 1) + " has a wrong size");
        s.width = static_cast<int>(w);
        s.height = static_cast<int>(h);
        at = s.offset + bytes;
        // A repeated key keeps its first entry, and storedOrder_ lists each key once, so a single
        // erase in RasteriseAt is enough to remove it.
        if (stored_.emplace(key, s).second) storedOrder_.push_back(key);
    }
    if (at != size) return Damaged("bytes after the last entry");
}

bool RasterCache::ReadPixels(const Stored& s, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(s.width) * s.height);
    // A failed earlier read leaves error bits set, and every later read would then fail too.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(s.offset));
    return file_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * 4)) &&
           Sha256::Hash(BytesOf(out)) == s.digest;
}

void RasterCache::Preload() {
    if (!loaded_) Load();
    std::vector<uint32_t> pixels;
    for (const Key& k : storedOrder_)
        if (ReadPixels(stored_.at(k), pixels)) preloaded_[k] = std::move(pixels);  // else found when used
    Sha256::Hash("");  // libcrypto's own start-up, done here too
}

void RasterCache::RasteriseAt(const Json& description, int width, int height, int outWidth, int outHeight,
                              std::vector<uint32_t>& out) {
    if (!loaded_) Load();
    Say();
    const Key key =
        Sha256::Hash(description.dump() + "@" + std::to_string(width) + "x" + std::to_string(height) + ">" +
                     std::to_string(outWidth) + "x" + std::to_string(outHeight));
    if (auto it = stored_.find(key); it != stored_.end()) {
        bool ready = false;
        // Preloaded pixels are handed over once; a later request for the same key reads them from
        // the file again.
        if (auto pre = preloaded_.find(key); pre != preloaded_.end()) {
            out = std::move(pre->second);
            preloaded_.erase(pre);
            ready = true;
        }
        if (ready || ReadPixels(it->second, out)) {
            if (it->second.used < 0) it->second.used = uses_++;
            ++found_;
            return;
        }
        Log::Warning("Sprites: the cache '" + path_ +
                     "' holds damaged pixels; the sprite is rasterised again");
        // Both containers lose the key together: Preload and Save look up every key of
        // storedOrder_ with at(), which throws on a missing one.
        storedOrder_.erase(std::find(storedOrder_.begin(), storedOrder_.end(), key));
        stored_.erase(it);
        changed_ = true;
    }
    SpriteArt::RasteriseAt(description, width, height, outWidth, outHeight, out);
    ++made_;
    // The same lower limit of 1 that SpriteArt::RasteriseAt applies, so that the size test
    // compares like with like.
    const int w = std::max(outWidth, 1), h = std::max(outHeight, 1);
    if (!recording_ || out.size() != static_cast<size_t>(w) * h) return;
    // A repeated request for a sprite that is not in the file is rasterised again but kept only
    // once.
    if (std::any_of(new_.begin(), new_.end(), [&](const Fresh& m) { return m.key == key; })) return;
    new_.push_back({key, w, h, out, uses_++});  // a copy: `out` becomes the renderer's texture
    changed_ = true;
}

void RasterCache::Save() {
    if (!recording_) return;
    recording_ = false;
    if (!loaded_) Load();
    Say();
    preloaded_.clear();
    if (!changed_ || Files::AnotherCopyOwnsDataFolder()) {
        new_.clear();
        return;
    }
    // The entries used in this run in their order of first use, then the file's others in file
    // order, within the size limit.
    struct Item {
        int64_t used;
        const Key* key;
        const Stored* stored;
        Fresh* made;
    };
    std::vector<Item> items;
    // The items point into stored_, storedOrder_ and new_, so none of these may change until the
    // writing loop is done. Unused entries get the largest number and sort last; the stable sort
    // keeps them in file order.
    for (const Key& k : storedOrder_) {
        const Stored& s = stored_.at(k);
        items.push_back({s.used < 0 ? std::numeric_limits<int64_t>::max() : s.used, &k, &s, nullptr});
    }
    for (Fresh& m : new_) items.push_back({m.used, &m.key, nullptr, &m});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.used < b.used; });
    // Sized first and made in one piece, each new entry's pixels let go once copied: the memory
    // this takes at once stays near the file's size.
    auto bytesOf = [](const Item& item) {
        const int w = item.stored ? item.stored->width : item.made->width;
        const int h = item.stored ? item.stored->height : item.made->height;
        return kEntryHeader + static_cast<size_t>(w) * h * 4;
    };
    size_t total = kFileHeader;
    for (Item& item : items) {
        // An entry that is too large is passed over without ending the list: a smaller one after
        // it may still fit.
        if (total + bytesOf(item) > kMaxFileBytes) {
            item.key = nullptr;  // left out
            continue;
        }
        total += bytesOf(item);
    }
    std::string out;
    out.reserve(total);
    out.append(kMagic, 8);
    PutU32(out, kRasteriserVersion);
    PutU32(out, 0);  // the count, set below
    uint32_t count = 0;
    std::vector<uint32_t> pixels;
    for (const Item& item : items) {
        if (!item.key) continue;
        if (item.stored && !ReadPixels(*item.stored, pixels)) continue;  // damaged: left out
        std::vector<uint32_t>& px = item.stored ? pixels : item.made->pixels;
        const Sha256::Digest digest = item.stored ? item.stored->digest : Sha256::Hash(BytesOf(px));
        out.append(reinterpret_cast<const char*>(item.key->data()), 32);
        PutU32(out, static_cast<uint32_t>(item.stored ? item.stored->width : item.made->width));
        PutU32(out, static_cast<uint32_t>(item.stored ? item.stored->height : item.made->height));
        out.append(reinterpret_cast<const char*>(digest.data()), 32);
        out.append(BytesOf(px));
        std::vector<uint32_t>().swap(px);
        ++count;
    }
    // The count sits after the 8-byte magic and the 4-byte version. It is known only now, because
    // damaged entries drop out in the loop.
    std::memcpy(out.data() + 12, &count, 4);
    new_.clear();
    new_.shrink_to_fit();
    try {
        // Not before this point: ReadPixels in the loop above still reads the old file through
        // this stream.
        file_.close();
        Files::WriteBytes(path_, out);
    } catch (const FileError& e) {
        Log::Warning(std::string("Sprites: the cache could not be kept: ") + e.what());
    }
    changed_ = false;
    out = std::string();
    Load();  // what was just written serves the rest of the run
    Say();
}

}  // namespace engine
