// A level's stored record read back: values a game could have written read as they are; a
// hand-edited value outside what a game writes (a negative best, stars outside 0 to 3) reads as
// the nearest sound value with one warning naming the key, and the stored value is left as it is.

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "persistence/LevelRecord.h"

namespace {

int Warnings(engine::World& world, const std::string& part) {
    int n = 0;
    for (const auto& line : world.Logs().Lines())
        if (line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(LevelRecordRead, AHandEditedBestOrStarCountReadsAsTheNearestSoundValueWithOneWarning) {
    struct Case {
        const char* key;
        int stored;
        int best, stars;  // what level 4's record reads as
        bool warned;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, 0, 0, 0, false},  // nothing stored
        {"Best4", 9120, 9120, 0, false},
        {"Best4", 0, 0, 0, false},
        {"Best4", -50, 0, 0, true},
        {"Stars4", 2, 0, 2, false},
        {"Stars4", 3, 0, 3, false},
        {"Stars4", 9, 0, 3, true},
        {"Stars4", -1, 0, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? std::string(c.key) + " = " + std::to_string(c.stored) : "nothing stored");
        engine::test::TestWorld test;
        engine::World& world = test.GetWorld();
        world.Logs().SetEcho(false);
        if (c.key) engine::Prefs::SetInt(c.key, c.stored);
        for (int read = 0; read < 3; ++read) {  // the grid and the cards read the record often
            EXPECT_EQ(LevelRecord::Best(4), c.best);
            EXPECT_EQ(LevelRecord::Stars(4), c.stars);
        }
        EXPECT_EQ(LevelRecord::Best(5), 0);
        EXPECT_EQ(Warnings(world, ""), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(Warnings(world, std::string("'") + c.key + "'"), 1) << "the warning names the key";
        }
        if (c.key) {
            EXPECT_EQ(engine::Prefs::GetInt(c.key), c.stored) << "the stored value is left as it is";
        }
    }
}
