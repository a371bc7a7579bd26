// The shipped breakable tiles show how many hits they still need: the corners (which a piece on
// the tile leaves uncovered) of a one-hit and a two-hit tile differ as pictures, not only in
// colour, and a two-hit tile that has been hit once looks like a one-hit tile.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/Tile.h"
#include "engine/backend/headless/EngineSystems.h"
#include "engine/core/World.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

constexpr int kCorner = 24;  // pixels of a 96-pixel tile left uncovered at each corner, square

struct Corner {
    std::vector<double> brightness;
    std::vector<bool> solid;  // fully opaque: inside the tile's rounded outline
};

Corner CornerOf(Sprite& sprite, bool right, bool bottom) {
    const std::vector<uint32_t>& px = sprite.Pixels();
    Corner c;
    for (int y = 0; y < kCorner; ++y)
        for (int x = 0; x < kCorner; ++x) {
            const int sx = right ? sprite.width - 1 - x : x;
            const int sy = bottom ? sprite.height - 1 - y : y;
            const uint32_t p = px[static_cast<size_t>(sy * sprite.width + sx)];
            c.brightness.push_back(0.299 * (p >> 24) + 0.587 * ((p >> 16) & 0xFF) +
                                   0.114 * ((p >> 8) & 0xFF));
            c.solid.push_back((p & 0xFF) == 0xFF);
        }
    return c;
}

/// How alike two corners look inside the tile, whatever their colours: the correlation of their
/// brightness over the pixels both cover (1: the same picture, perhaps recoloured; 0: unrelated).
double Likeness(const Corner& a, const Corner& b) {
    std::vector<double> u, v;
    for (size_t i = 0; i < a.brightness.size(); ++i)
        if (a.solid[i] && b.solid[i]) {
            u.push_back(a.brightness[i]);
            v.push_back(b.brightness[i]);
        }
    auto normalise = [](std::vector<double>& w) {
        double mean = 0, spread = 0;
        for (double x : w) mean += x;
        mean /= static_cast<double>(w.size());
        for (double x : w) spread += (x - mean) * (x - mean);
        spread = std::sqrt(spread / static_cast<double>(w.size()));
        for (double& x : w) x = spread > 0 ? (x - mean) / spread : 0;
    };
    normalise(u);
    normalise(v);
    double sum = 0;
    for (size_t i = 0; i < u.size(); ++i) sum += u[i] * v[i];
    return sum / static_cast<double>(u.size());
}

}  // namespace

TEST(TileArt, OneAndTwoHitTilesDifferInShapeAtEveryUncoveredCorner) {
    World world;
    world.Logs().SetEcho(false);
    SpriteArt art;
    art.LoadFolder(DefaultAssetsFolder() + "/sprites");
    auto one = art.MakeSprite("tile_breakable1");
    auto two = art.MakeSprite("tile_breakable2");
    ASSERT_TRUE(one && two);
    ASSERT_EQ(one->width, 96);
    ASSERT_EQ(two->width, 96);
    for (bool right : {false, true})
        for (bool bottom : {false, true}) {
            const Corner a = CornerOf(*one, right, bottom);
            const Corner b = CornerOf(*two, right, bottom);
            EXPECT_NEAR(Likeness(a, a), 1.0, 1e-6);
            EXPECT_LT(Likeness(a, b), 0.5) << "corner " << right << bottom;
        }
}

TEST(TileArt, ATwoHitTileHitOnceShowsTheOneHitPicture) {
    test::WorldOptions options;
    options.registerTypes = RegisterMatch3Types;
    test::TestWorld test(options);
    SceneObject* tile = Instantiate(*SceneLoader::Current().Template("TileBreakable2"), Vec3{});
    ASSERT_NE(tile, nullptr);
    test.Step(1);
    auto* t = tile->GetComponent<Tile>();
    t->Init(0, 0, nullptr);
    EXPECT_EQ(tile->GetComponent<SpriteRenderer>()->sprite->name, "tile_breakable2");
    t->BreakTile();
    test.StepSeconds(0.5f);
    EXPECT_EQ(tile->GetComponent<SpriteRenderer>()->sprite->name, "tile_breakable1");
}
