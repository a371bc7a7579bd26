// The file of rasterised sprites: what it gives back is exactly what rasterising gives, whether it
// was made now or read from the file; damaged files and entries are ignored, rasterised again and
// replaced; only the copy that holds the data folder's lock writes it.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/RasterCache.h"
#include "engine/render/SpriteArt.h"
#include "engine/testing/TempFolder.h"

using namespace engine;

namespace {

// Draws the same few sprites with and without a cache of rasterised pixels and compares the
// results pixel for pixel. The tests point a World's data folder at the fixture's temporary folder
// before a cache saves there. Fixture::Draw puts a cache in use, rasterises the sizes in kSizes
// and takes it out of use again, and the counts Found and Made then tell whether the pixels were
// read or made. To stand for a new start of the program, a test makes another cache object on the
// same path, often after changing the saved bytes.
const char* const kArt = R"({
    "disc": {"size": [20, 20], "shapes": [
        {"type": "circle", "center": [10, 10], "radius": 8, "fill": "#ff8000",
         "outline": {"color": "#202060", "width": 1.5}}]},
    "panel": {"size": [20, 20], "border": 6, "shapes": [
        {"type": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "corner": 6, "fill": "#40c0ff"}]}
})";

struct Size {
    const char* sprite;
    int w, h;
};
// The sizes drawn: the sprite's own, larger, smaller, stretched (the panel's nine-slice path).
const Size kSizes[] = {
    {"disc", 20, 20}, {"disc", 57, 57}, {"disc", 9, 9}, {"panel", 120, 31}, {"panel", 20, 20}};

// The order of members matters: `path` is built from `folder`, so `folder` has to be declared
// first.
struct Fixture {
    test::TempFolder folder;
    std::string path = folder / RasterCache::kFileName;
    SpriteArt art;
    Fixture() { art.LoadText(kArt, "test.json"); }

    // Each size rasterised as the renderer asks for it, the current world using `cache` (none:
    // rasterised directly), in kSizes order.
    std::vector<std::vector<uint32_t>> Draw(const std::shared_ptr<RasterCache>& cache) const {
        // Null also takes out a cache left in use earlier, so the reference pixels cannot come
        // from one.
        RasterCache::Use(cache);
        std::vector<std::vector<uint32_t>> all;
        for (const Size& s : kSizes) {
            // A fresh vector for each size, so no pixels of the size before can pass for this
            // one's.
            all.emplace_back();
            art.MakeSprite(s.sprite)->rasteriseAt(s.w, s.h, all.back());
        }
        RasterCache::Use(nullptr);
        return all;
    }
    std::vector<std::vector<uint32_t>> Eager() const { return Draw(nullptr); }
    // Each call gives a new object whose counts start at zero; only the file at `path` links one
    // to the next.
    std::shared_ptr<RasterCache> Cache() const { return std::make_shared<RasterCache>(path); }
    std::string Bytes() const { return Files::ReadBytes(path); }
    void Overwrite(const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the next line reads them. Binary mode keeps newline bytes as they are.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Five distinct pairs of sprite and size, so one pass over an empty cache makes 5 and finds none.
constexpr int kCount = static_cast<int>(std::size(kSizes));

TEST(RasterCache, GivesExactlyWhatRasterisingGivesMadeNowOrReadFromTheFile) {
    World world;
    world.MakeCurrent();
    Fixture f;
    Files::SetDataFolder(world, f.folder.Path());
    const auto eager = f.Eager();

    const auto first = f.Cache();
    EXPECT_EQ(f.Draw(first), eager);
    EXPECT_EQ(first->Made(), kCount);
    first->Save();
    ASSERT_TRUE(Files::Exists(f.path));
    EXPECT_EQ(f.Draw(first), eager) << "served from the file just written";
    // The first pass found nothing, so these 5 all come from the second pass.
    EXPECT_EQ(first->Found(), kCount);

    const auto second = f.Cache();  // the next start
    EXPECT_EQ(f.Draw(second), eager);
    EXPECT_EQ(second->Found(), kCount);
    EXPECT_EQ(second->Made(), 0);

    const auto third = f.Cache();  // a start that reads the file ahead, on another thread
    // Joined at once: the read-ahead is complete before the first draw, and the result does not
    // hang on timing.
    std::thread([&] { third->Preload(); }).join();
    EXPECT_EQ(f.Draw(third), eager);
    EXPECT_EQ(f.Draw(third), eager) << "read again once the read-ahead pixels are used";
    // Two passes of five: 10 found and none made, so the second pass was served as well.
    EXPECT_EQ(third->Found(), 2 * kCount);
    EXPECT_EQ(third->Made(), 0);

    // Another description under the same name is not served the old pixels.
    SpriteArt changed;
    changed.LoadText(
        R"({"disc": {"size": [20, 20], "shapes": [{"type": "circle", "center": [10, 10], "radius": 5}]}})",
        "test.json");
    std::vector<uint32_t> px, expected;
    // No cache is in use here, as Draw left it null, so `expected` is rasterised directly.
    changed.MakeSprite("disc")->rasteriseAt(57, 57, expected);
    // This cache already serves a "disc" at 57 by 57, so only the description can tell the two
    // apart.
    RasterCache::Use(second);
    changed.MakeSprite("disc")->rasteriseAt(57, 57, px);
    RasterCache::Use(nullptr);
    EXPECT_EQ(px, expected);
    EXPECT_EQ(second->Made(), 1);
}

// One way to spoil a saved file: `apply` edits the bytes in place, and `message` is the text the
// log must then contain.
struct Damage {
    const char* what;
    void (*apply)(std::string& bytes);
    const char* message;
};

// The edits need a file of more than 100 bytes: on a shorter one `size() - 100` would wrap round
// to a huge length.
const Damage kDamages[] = {
    {"a pixel changed", [](std::string& b) { b[b.size() - 3] ^= 0x10; }, "damaged pixels"},
    {"cut short", [](std::string& b) { b.resize(b.size() - 100); }, "wrong size"},
    {"not a cache", [](std::string& b) { b[0] = 'x'; }, "not a cache file"},
    {"bytes added", [](std::string& b) { b += "xyz"; }, "bytes after the last entry"},
    {"empty", [](std::string& b) { b.clear(); }, "not a cache file"},
};

TEST(RasterCache, ADamagedFileIsIgnoredRasterisedAgainAndReplaced) {
    for (const bool ahead : {false, true})
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(std::string(d.what) + (ahead ? ", read ahead" : ""));
            World world;
            world.MakeCurrent();
            world.Logs().SetEcho(false);
            Fixture f;
            Files::SetDataFolder(world, f.folder.Path());
            const auto eager = f.Eager();
            // The pixels made here belong to a temporary cache that is never saved, so they must
            // not reach the one on the next line.
            f.Draw(f.Cache());
            f.Cache()->Save();  // an empty cache: nothing to write
            EXPECT_FALSE(Files::Exists(f.path));
            {
                // The block drops the writing cache before its file is damaged; the draws below
                // use a new one.
                const auto cache = f.Cache();
                f.Draw(cache);
                cache->Save();
            }
            const std::string good = f.Bytes();
            std::string bad = good;
            d.apply(bad);
            f.Overwrite(bad);

            const auto cache = f.Cache();
            if (ahead) {
                std::thread([&] { cache->Preload(); }).join();
                // Checked before any draw: the same message has to appear only once a draw asks
                // for pixels.
                EXPECT_FALSE(world.Logs().Contains(d.message)) << "the read-ahead logs nothing itself";
            }
            EXPECT_EQ(f.Draw(cache), eager);
            // At least one, because the damage decides how many entries are lost.
            EXPECT_GE(cache->Made(), 1);
            EXPECT_TRUE(world.Logs().Contains(d.message)) << "the message names what is wrong";
            EXPECT_TRUE(world.Logs().Contains(f.path));
            cache->Save();
            // Equal bytes mean that the file does not depend on which entries were read and which
            // were made again.
            EXPECT_EQ(f.Bytes(), good) << "made again whole";
        }
}

TEST(RasterCache, AFileOfAnotherRasteriserVersionIsNotUsed) {
    World world;
    world.MakeCurrent();
    world.Logs().SetEcho(false);
    Fixture f;
    Files::SetDataFolder(world, f.folder.Path());
    {
        const auto cache = f.Cache();
        f.Draw(cache);
        cache->Save();
    }
    std::string bytes = f.Bytes();
    // Flipping the lowest bit gives a different number whatever the version was.
    bytes[8] ^= 1;  // the version
    f.Overwrite(bytes);
    const auto cache = f.Cache();
    // The two draws may run in either order: each sets the cache it uses and clears it afterwards.
    EXPECT_EQ(f.Draw(cache), f.Eager());
    EXPECT_EQ(cache->Made(), kCount);
}

TEST(RasterCache, OnlyTheCopyHoldingTheFolderLockWritesAndOnlyTheStartIsKept) {
    Fixture f;
    World owner;
    Files::SetDataFolder(owner, f.folder.Path());
    Files::DataFolder(owner);  // takes the lock
    // A second world on the same folder plays the part of another running copy.
    World other;
    other.MakeCurrent();
    other.Logs().SetEcho(false);
    Files::SetDataFolder(other, f.folder.Path());
    ASSERT_TRUE(Files::AnotherCopyOwnsDataFolder(other));
    {
        const auto cache = f.Cache();
        EXPECT_EQ(f.Draw(cache), f.Eager());
        cache->Save();
    }
    EXPECT_FALSE(Files::Exists(f.path));

    // The same steps under the world that holds the lock do write the file.
    owner.MakeCurrent();
    const auto cache = f.Cache();
    // Set by hand, since Draw covers only kSizes and would clear the cache between the two draws.
    RasterCache::Use(cache);
    std::vector<uint32_t> px;
    f.art.MakeSprite("disc")->rasteriseAt(30, 30, px);
    cache->Save();
    const std::string written = Files::ReadBytes(f.path);
    f.art.MakeSprite("disc")->rasteriseAt(31, 31, px);  // after the start: not kept
    cache->Save();
    RasterCache::Use(nullptr);
    EXPECT_EQ(Files::ReadBytes(f.path), written);
    // Both sizes were rasterised through the cache; the second was only left out of the file.
    EXPECT_EQ(cache->Made(), 2);
}

}  // namespace
