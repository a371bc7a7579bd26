// Every JSON file the game reads refuses nesting past a fixed depth before anything walks the
// value recursively: 100 000 levels used to overflow the stack in copies and dumps. The refusal
// names the file, the line and the column where the limit is passed.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/audio/SoundArt.h"
#include "engine/core/World.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteArt.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "persistence/SaveData.h"
#include "tools/ScenarioRunner.h"

using namespace engine;

namespace {

constexpr int kDeep = 100000;

/// `prefix`, then on line 2 `levels` opening brackets, their closing ones, and `suffix`.
std::string Nested(const std::string& prefix, int levels, const std::string& suffix) {
    return prefix + "\n" + std::string(levels, '[') + std::string(levels, ']') + suffix;
}

/// Levels opened by the prefix (no brackets inside its strings).
int Opened(const std::string& prefix) {
    int depth = 0;
    for (char c : prefix) depth += (c == '[' || c == '{') - (c == ']' || c == '}');
    return depth;
}

std::string AllLines(World& world) {
    std::string out;
    for (const auto& line : world.Logs().Lines()) out += line.text + "\n";
    return out;
}

}  // namespace

TEST(DeepNesting, TheLimitItselfIsAcceptedAndOneLevelMoreIsRefusedWithItsPosition) {
    EXPECT_NO_THROW(ParseJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
    // Brackets inside strings, escaped quotes included, are not levels.
    const std::string inString = "[\"\\\"" + std::string(2 * kMaxJsonDepth, '[') + "\"]";
    EXPECT_NO_THROW(ParseJson(inString));
    try {
        ParseJson("{\"a\":\n  " + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}",
                  "data/x.json");
        ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_STREQ(
            e.what(),
            "data/x.json is not valid JSON: arrays and objects nested deeper than 256 levels at line "
            "2, column 258");
    }
}

TEST(DeepNesting, EveryReaderRefusesItNamingTheFileLineAndColumn) {
    struct Case {
        const char* reader;
        std::string prefix;  // the deep part follows on line 2
        std::string suffix;
        const char* file;  // the name the message must hold
        /// Reads the text; returns every message it gave.
        std::function<std::string(const std::string&)> read;
    };
    // clang-format off
    const Case cases[] = {
        {"sprites", R"({"tile_normal": {"size": [96, 96], "x":)", "}}", "assets/sprites/deep.json", [](const std::string& text) {World world; world.Logs().SetEcho(false); SpriteArt art; art.LoadText(text, "assets/sprites/deep.json"); EXPECT_FALSE(art.HasSprite("tile_normal")); return AllLines(world);}},
        {"sounds", R"({"pop": {"parts": [{"notes":)", "}]}}", "assets/sounds/deep.json", [](const std::string& text) {World world; world.Logs().SetEcho(false); SoundArt art; art.LoadText(text, "assets/sounds/deep.json"); return AllLines(world);}},
        {"adverts", R"({"house": {"bannerText":)", "}}", "ads.json", [](const std::string& text) {World world; world.Logs().SetEcho(false); AdConfig::Parse(text, "ads.json"); return AllLines(world);}},
        {"scene", R"({"objects": [{"name": "A", "position":)", "}]}", "scenes/Deep.json", [](const std::string& text) {test::TestWorld tw; tw.WriteAsset("build.json", R"({"scenes": ["Deep"]})"); tw.WriteAsset("scenes/Deep.json", text); EXPECT_FALSE(tw.LoadScene("Deep")); return tw.LogDump();}},
        {"build list", R"({"scenes":)", "}", "build.json", [](const std::string& text) {test::TestWorld tw; tw.WriteAsset("build.json", text); EXPECT_TRUE(SceneLoader::Of(tw).BuildList().empty()); return tw.LogDump();}},
        {"stored settings", R"({"a":)", "}", "prefs.json", [](const std::string& text) {test::TempFolder folder; folder.Write(Prefs::kFileName, text); World world; world.Logs().SetEcho(false); Files::SetDataFolder(world, folder.Path()); EXPECT_TRUE(Prefs::All().empty()); return AllLines(world);}},
        {"save file", R"({"playerName":)", "}", "", [](const std::string& text) {LevelManagement::Data::SaveData d; try {d.FillFromJson(text);} catch (const std::exception& e) {return std::string(e.what());} return std::string("accepted");}},
        {"scenario script", R"({"steps": [{"call": "A.B.C", "arg":)", "}]}", "deep-script.json", [](const std::string& text) {World world; world.Logs().SetEcho(false); RegisterMatch3Types(world.Types()); std::ostringstream out; ScenarioRunner runner(world, out); EXPECT_EQ(runner.RunText(text, "deep-script.json"), ScenarioRunner::kBadScript); return runner.Error();}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        const std::string said = c.read(Nested(c.prefix, kDeep, c.suffix));
        const std::string where = "nested deeper than 256 levels at line 2, column " +
                                  std::to_string(kMaxJsonDepth + 1 - Opened(c.prefix));
        EXPECT_NE(said.find(where), std::string::npos) << said;
        EXPECT_NE(said.find(c.file), std::string::npos) << said;
        EXPECT_LT(said.size(), 1000u) << "the message does not quote the text";
    }
}
