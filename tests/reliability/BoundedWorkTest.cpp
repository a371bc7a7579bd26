// Values that are each of the right type but ask for unbounded work or memory, or that would
// convert from float to integer with undefined behaviour, are refused or clamped with a message:
// no accepted input takes the game past a bounded amount of memory or stalls a frame.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/audio/SoundArt.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteArt.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/TestWorld.h"
#include "tools/ScenarioRunner.h"
#include "tools/ToolWorld.h"

using namespace engine;

namespace {

/// Shape text repeated `n` times, comma separated.
std::string Repeat(const std::string& item, int n) {
    std::string out;
    // The comma goes before each item but the first, since JSON allows none at the end; n = 0
    // gives an empty text.
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// Joins the log lines of every level, so an empty result means that nothing at all was logged.
std::string AllLines(World& world) {
    std::string out;
    for (const auto& line : world.Logs().Lines()) out += line.text + "\n";
    return out;
}

}  // namespace

TEST(BoundedWork, ScenesAndTheBuildListHoldABoundedNumberOfEntries) {
    // names(3) gives "S0", "S1", "S2". S0 is in each list, so the same scene can be loaded in
    // every case.
    auto names = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + "\"S" + std::to_string(i) + "\"";
        return out;
    };
    // With childrenEach at 0 the roots are plain {} objects. objects(10, 1000) makes 10 roots with
    // 1000 children each, 10010 objects in all; it passes the limit only if children are counted
    // along with the roots.
    auto objects = [](int roots, int childrenEach) {
        const std::string child = R"({"children": [)" + Repeat("{}", childrenEach) + "]}";
        return R"({"objects": [)" + Repeat(childrenEach ? child : "{}", roots) + "]}";
    };
    struct Case {
        const char* what;
        std::string build;  // build.json
        std::string scene;  // scenes/S0.json
        const char* error;  // "" when the scene loads
    };
    // Limits are tested in pairs, the largest accepted count and the one after it, so a limit that
    // is off by one fails a case.
    const Case cases[] = {
        {"1 000 scenes", R"({"scenes": [)" + names(1000) + "]}", objects(1, 0), ""},
        {"1 001 scenes", R"({"scenes": [)" + names(1001) + "]}", objects(1, 0),
         "Build list 'build.json' refused: \"scenes\" lists 1001 scenes; at most 1000"},
        {"a name twice", R"({"scenes": ["S0", "S1", "S0"]})", objects(1, 0),
         "scenes[2]: 'S0' is listed twice"},
        {"10 000 objects", R"({"scenes": ["S0"]})", objects(10000, 0), ""},
        {"10 001 objects", R"({"scenes": ["S0"]})", objects(10001, 0),
         "Scene file 'scenes/S0.json' refused: more than 10000 objects"},
        {"10 010 objects as children", R"({"scenes": ["S0"]})", objects(10, 1000), "more than 10000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld tw;
        tw.WriteAsset("build.json", c.build);
        tw.WriteAsset("scenes/S0.json", c.scene);
        // The load also fails when only the build list is at fault, although S0 itself is a valid
        // scene in those cases.
        const bool loaded = tw.LoadScene("S0");
        EXPECT_EQ(loaded, *c.error == 0) << tw.LogDump();
        if (*c.error) {
            EXPECT_NE(tw.LogDump().find(c.error), std::string::npos) << tw.LogDump().substr(0, 300);
        }
    }
}

TEST(BoundedWork, ScenarioNumbersPastTheirRangeAreRefusedBeforeConversion) {
    struct Case {
        std::string steps;  // after loading Level1
        // Kept as text so that the number reaches the JSON parser exactly as written, 1e-300 for
        // example.
        std::string frameTime;
        const char* message;
    };
    // 1e-300 is above 0 as a double but becomes 0 as a float. The two cases in seconds ask for
    // about 5e301 and 1e68 frames, far past any integer type, so the limit has to be applied
    // before the conversion. The swap cells use the largest unsigned and the lowest and highest
    // signed 64-bit values, which would turn into other numbers if they were cut to 32 bits.
    const Case cases[] = {
        {R"({"frames": 1})", "1e-300", "\"frameTime\" must be a number of seconds above 0"},
        {R"({"seconds": 1e300})", "0.02", "at most 100000000 frames a step"},
        {R"({"seconds": 1e30})", "1e-38", "at most 100000000 frames a step"},
        {R"({"frames": 100000001})", "0.02", "at most 100000000 frames a step"},
        {R"({"swap": [[18446744073709551615, 0], [0, 0]]})", "0.02", "is outside the"},
        {R"({"swap": [[0, -9223372036854775808], [0, 0]]})", "0.02", "is outside the"},
        {R"({"swap": [[0, 0], [9223372036854775807, 0]]})", "0.02", "is outside the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        auto world = MakeToolWorld({});
        std::ostringstream out;
        ScenarioRunner runner(*world, out);
        // The level is loaded and runs two frames before the step under test, so a swap is checked
        // against a board that exists.
        const std::string script = R"({"frameTime": )" + c.frameTime +
                                   R"(, "steps": [{"load": "Level1"}, {"frames": 2}, )" + c.steps + "]}";
        EXPECT_EQ(runner.RunText(script, "bounds.json"), ScenarioRunner::kBadScript);
        EXPECT_NE(runner.Error().find(c.message), std::string::npos) << runner.Error();
    }
}

TEST(BoundedWork, SpriteShapesPastTheirLimitsAreLeftOutWithAMessage) {
    const std::string circle = R"({"type": "circle", "radius": 900, "soft": 40})";
    const std::string point = "[1, 1]";
    struct Case {
        std::string shapes;
        const char* message;  // "" for none
    };
    // The sprite is 2048 x 2048, or 4194304 pixels. Seven circles cost 29360128, and the eighth
    // brings 33554432, past 32000000. In the list of 3000 that leaves 2992 after it. A polygon
    // pays for each point: 2 + 14 = 16 points cost 67108864, so it is refused as the first shape.
    // The list of 2 + 1023 = 1025 points is one past its own limit.
    const Case cases[] = {
        {R"({"type": "regular", "sides": 1e10})", "'sides' must be from 3 to 64"},
        {R"({"type": "regular", "sides": -1e10})", "'sides' must be from 3 to 64"},
        {R"({"type": "star", "points": -1e10})", "'points' must be from 2 to 64"},
        {R"({"type": "star", "points": 3.9})", ""},  // 3 points, 6 corners
        {R"({"type": "polygon", "points": [[0, 0], [9, 0], )" + Repeat(point, 1023) + "]}",
         "'points' lists 1025 points; at most 1024"},
        // 7 shapes of 2048 x 2048 are within the drawing limit, the 8th passes it.
        {Repeat(circle, 8),
         "shapes[7]: the shapes pass the drawing limit (width x height for each shape, a polygon's for each "
         "point, at most 32000000); it is left out"},
        {Repeat(circle, 3000),
         "shapes[7]: the shapes pass the drawing limit (width x height for each shape, a polygon's for each "
         "point, at most 32000000); it and the 2992 after it are left out"},
        {R"({"type": "polygon", "points": [[0, 0], [9, 0], )" + Repeat(point, 14) + "]}",
         "shapes[0]: the shapes pass the drawing limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shapes.substr(0, 80));
        World world;
        world.Logs().SetEcho(false);
        SpriteArt art;
        art.LoadText(R"({"s": {"size": [2048, 2048], "shapes": [)" + c.shapes + "]}}", "big.json");
        // Leaving out shapes does not remove the sprite: the name stays known even when its only
        // shape was refused.
        ASSERT_TRUE(art.HasSprite("s"));
        const std::string lines = AllLines(world);
        if (*c.message == 0) {
            EXPECT_EQ(lines, "");
        } else {
            EXPECT_NE(lines.find(std::string("'s' in big.json, ") + "shapes["), std::string::npos) << lines;
            EXPECT_NE(lines.find(c.message), std::string::npos) << lines;
        }
        // 2993 shapes left out must still give a single line, or one bad sprite would flood the
        // log.
        EXPECT_LE(world.Logs().Lines().size(), 1u) << "one message for a sprite";
    }
}

TEST(BoundedWork, SoundsLongerOrHeavierThanTheirLimitsAreRefusedNamingTheClip) {
    // 200 notes sounding together: C4 and 199 times E4.
    std::string chord = "C4";
    for (int i = 0; i < 199; ++i) chord += "+E4";
    struct Case {
        std::string description;
        const char* message;  // "" when accepted
    };
    // Length and rendering work have separate limits. Three notes of 64 beats at tempo 10 last
    // 1152 s, and 100 repeats make 115200 s. The part that starts at 100.5 ends at 300.5 s,
    // reported as 301. The chord lasts just 3 x 64 = 192 s but renders 200 notes for each of them,
    // 38400 s in all. The three parts of 250 s overlap and still cost 750 s.
    const Case cases[] = {
        // 115 200 s of samples (20 GB), each field in its range.
        {R"({"notes": "C4:64 C4:64 D4:64", "tempo": 10, "repeat": 100})", "the clip lasts 115200 s"},
        {R"({"duration": 300})", ""},
        {R"({"parts": [{"duration": 200}, {"start": 100.5, "duration": 200}]})", "the clip lasts 301 s"},
        {R"({"notes": ")" + chord + R"(:64", "tempo": 60, "repeat": 3})",
         "the clip renders 38400 s of notes"},
        {R"({"parts": [{"duration": 250}, {"duration": 250}, {"duration": 250}]})", "renders 750 s of notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.substr(0, 80));
        World world;
        world.Logs().SetEcho(false);
        SoundArt art;
        art.LoadText(R"({"long": )" + c.description + "}", "long.json");
        const std::string lines = AllLines(world);
        // A refused clip is absent altogether, not shortened.
        EXPECT_EQ(art.Has("long"), *c.message == 0) << lines;
        if (*c.message != 0) {
            EXPECT_NE(lines.find("Sounds: 'long' in long.json: "), std::string::npos) << lines;
            EXPECT_NE(lines.find(c.message), std::string::npos) << lines;
        }
    }
}

TEST(BoundedWork, ParticleCountsAndRatesPastTheirLimitsAreClampedWithAWarning) {
    struct Case {
        int maxParticles;
        float rateOverTime;
        int burst;
        const char* warning;  // "" for none
        size_t after;         // particles after half a second
    };
    // The second row shows the rate held to kMaxParticles a second, which makes half of that in
    // half a second. In the third the rate is clamped too, but maxParticles stops the count at
    // 300. The huge burst of the fourth row needs no warning, as the cap of 300 already bounds it,
    // and the last row stays under its cap with 3 of 5.
    const Case cases[] = {
        {2147483647, 0, 2147483647, "'maxParticles' 2147483647", ParticleSystem::kMaxParticles},
        {2147483647, 1e9f, 0, "'rateOverTime'", ParticleSystem::kMaxParticles / 2},
        {300, 3e38f, 0, "'rateOverTime'", 300},
        {300, 0, 2147483647, "", 300},
        {5, 0, 3, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxParticles);
        World world;
        world.Logs().SetEcho(false);
        SceneObject* sparks = world.CreateObject("Sparks");
        sparks->SetActive(false);  // created, and played, once its fields are set
        auto* ps = sparks->AddComponent<ParticleSystem>();
        ps->maxParticles = c.maxParticles;
        ps->rateOverTime = c.rateOverTime;
        // Particles live for 10 s, so none expires in the half second simulated and the count
        // equals what was emitted.
        ps->startLifetime = 10;
        ps->duration = 10;
        if (c.burst) ps->bursts = {{0, c.burst}};
        sparks->SetActive(true);
        const std::string lines = AllLines(world);
        if (*c.warning == 0) {
            EXPECT_EQ(lines, "");
        } else {
            EXPECT_NE(lines.find(std::string("ParticleSystem on 'Sparks': ") + c.warning), std::string::npos)
                << lines;
        }
        // 25 steps of 0.02 s make the half second for which the table gives its counts.
        for (int i = 0; i < 25; ++i) ps->Simulate(0.02f);
        EXPECT_EQ(ps->ParticleCount(), c.after);
    }
}

TEST(BoundedWork, AHugeTimeStepPlaysABoundedNumberOfCycles) {
    World world;
    auto* ps = world.CreateObject("Loop")->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.01f;
    // One particle halfway through each 0.01 s cycle, so the particle count reflects the cycles
    // played.
    ps->bursts = {{0.005f, 1}};
    // Longer than the step of 1e30 s, so particles do not run out of lifetime within it and the
    // lower bound of one can hold.
    ps->startLifetime = 3e38f;
    ps->Play();
    ps->Simulate(1e30f);  // 1e32 cycles asked for; returns at once
    EXPECT_GT(ps->ParticleCount(), 0u);
    EXPECT_LE(ps->ParticleCount(), 1000u);
}

TEST(BoundedWork, ASpriteDrawnFarLargerIsScaledAndFarAwayShapesAreClipped) {
    World world;
    world.Logs().SetEcho(false);
    SpriteArt art;
    // The outline is a square from 2 to 62. Repeating its last corner 1000 times adds work for
    // each point without changing the picture.
    std::string points = "[2, 2], [62, 2], [62, 62]";
    for (int i = 0; i < 1000; ++i) points += ", [2, 62]";
    art.LoadText(
        R"({"heavy": {"size": [64, 64], "shapes": [{"type": "polygon", "points": [)" + points +
            R"(]}]}, "far": {"size": [8, 8], "shapes": [{"type": "circle", "center": [3e38, -3e38], )"
            R"("radius": 3e38}, {"type": "rect", "rect": [-3e38, 0, 3e38, 1e30]}]}})",
        "big.json");
    // At its own size the heavy sprite costs 64 x 64 x 1003, about 4.1 million, which is within
    // the drawing limit, so loading logs nothing.
    ASSERT_EQ(AllLines(world), "");
    // 1 003 points over 2048 x 2048 would be 4 G of work: drawn at its own size and scaled.
    auto heavy = art.MakeSprite("heavy");
    std::vector<uint32_t> big;
    heavy->rasteriseAt(2048, 2048, big);
    ASSERT_EQ(big.size(), 2048u * 2048u);
    const auto& own = heavy->Pixels();
    // The scale is 2048 / 64 = 32, and each large pixel copies the one it falls in: column 1500 /
    // 32 gives 46 and row 1024 / 32 gives 32. On the next line, column 1900 gives 59 and row 100
    // gives 3.
    EXPECT_EQ(big[1024 * 2048 + 1500], own[32 * 64 + 46]);
    EXPECT_EQ(big[100 * 2048 + 1900], own[3 * 64 + 59]);
    // Shapes whose extent is far outside the sprite convert their pixel ranges without overflow.
    auto far = art.MakeSprite("far");
    EXPECT_EQ(far->Pixels().size(), 64u);
}
