// Bad surroundings for the game's files: a read-only or missing data folder, a full disk, a file
// that is a folder, a huge or binary file. Each gets one clear warning, play goes on with the
// values in memory, and good data on disk is never replaced with defaults.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TempFolder.h"

using namespace engine;
using engine::test::TempFolder;
using reliability::ChildOptions;
using reliability::Report;
using reliability::RunInChild;
namespace fs = std::filesystem;

namespace {

const char kGoodPrefs[] = "{\n  \"HiScore\": 1200,\n  \"Level\": 3\n}\n";

int Warnings(World& world) {
    int n = 0;
    for (const auto& line : world.Logs().Lines()) n += line.level == LogLevel::Warning;
    return n;
}

std::string Lines(World& world) {
    std::string out;
    for (const auto& line : world.Logs().Lines())
        out += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
    return out;
}

/// Plays a little with the stored settings in a world on `folder`: the stored values read back,
/// a new high score and unlock flag are kept in memory whatever happens to the writes.
void PlayWithPrefs(const std::string& folder, bool expectStored, int expectWarnings, const char* warning,
                   Report& report) {
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, folder);
    if (expectStored) report.Expect(Prefs::GetInt("HiScore") == 1200, "the stored high score reads back");
    Prefs::SetInt("HiScore", 1500);
    Prefs::SetInt("Level4", 1);
    Prefs::SetInt("HiScore", 1600);
    report.Expect(Prefs::GetInt("HiScore") == 1600 && Prefs::GetInt("Level4") == 1,
                  "the new values stay in memory");
    report.Expect(Warnings(world) == expectWarnings,
                  "expected " + std::to_string(expectWarnings) + " warning(s), got:\n" + Lines(world));
    report.Expect(!warning || Lines(world).find(warning) != std::string::npos,
                  std::string("the warning says '") + (warning ? warning : "") + "':\n" + Lines(world));
}

}  // namespace

TEST(DataFaults, AReadOnlyDataFolderKeepsItsFilesAndPlayGoesOn) {
    TempFolder tmp;
    const std::string data = tmp / "data";
    fs::create_directories(data);
    tmp.Write("data/prefs.json", kGoodPrefs);
    reliability::ShareWithChildren(tmp.Path());
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string report = RunInChild({.unprivileged = true}, [&](Report& r) {
        PlayWithPrefs(data, true, 1, "stored settings not saved", r);
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(tmp.Read("data/prefs.json"), kGoodPrefs);
}

TEST(DataFaults, AMissingDataFolderIsMadeAndOneThatCannotBeMadeWarnsOnce) {
    TempFolder tmp;
    const std::string made = tmp / "new/data";
    Report report;
    PlayWithPrefs(made, false, 0, nullptr, report);
    EXPECT_EQ(report.Text(), "");
    EXPECT_TRUE(fs::is_regular_file(made + "/prefs.json"));

    // Under a read-only folder the data folder cannot be made.
    fs::create_directories(tmp / "locked");
    reliability::ShareWithChildren(tmp.Path());
    fs::permissions(tmp / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    EXPECT_EQ(RunInChild({.unprivileged = true},
                         [&](Report& r) { PlayWithPrefs(tmp / "locked/data", false, 1, "not saved", r); }),
              "");
    EXPECT_FALSE(fs::exists(tmp / "locked/data"));
}

TEST(DataFaults, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    TempFolder tmp;
    tmp.Write("prefs.json", kGoodPrefs);
    // Files may grow to a few bytes only: every save fails part-way through its write.
    EXPECT_EQ(RunInChild({.maxFileBytes = 8},
                         [&](Report& r) { PlayWithPrefs(tmp.Path(), true, 1, "File too large", r); }),
              "");
    EXPECT_EQ(tmp.Read("prefs.json"), kGoodPrefs);
    EXPECT_FALSE(fs::exists(tmp / ".prefs.json.tmp"));  // the half-written temporary file is gone
    // With room again, the next game stores its values.
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, tmp.Path());
    Prefs::SetInt("HiScore", 1300);
    EXPECT_EQ(Warnings(world), 0) << Lines(world);
    EXPECT_NE(tmp.Read("prefs.json").find("1300"), std::string::npos);
}

TEST(DataFaults, BadStoredSettingsFilesAreKeptAndPlayGoesOn) {
    struct Case {
        const char* what;
        std::function<void(TempFolder&)> make;
        const char* warning;
        const char* keptAs;  // where the original stays (nullptr: a folder, left where it is)
    } cases[] = {
        {"huge",
         [](TempFolder& t) { t.Write("prefs.json", "{\"HiScore\": 1" + std::string(2 << 20, ' ') + "}"); },
         "too large", "prefs.json.damaged"},
        {"binary", [](TempFolder& t) { t.Write("prefs.json", std::string("\x00\x9f\xff{}", 5)); },
         "not UTF-8", "prefs.json.damaged"},
        {"folder", [](TempFolder& t) { fs::create_directories(t / "prefs.json"); }, "it is a folder",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        c.make(tmp);
        const std::string original = c.keptAs ? tmp.Read("prefs.json") : "";
        Report report;
        PlayWithPrefs(tmp.Path(), false, 1, c.warning, report);
        EXPECT_EQ(report.Text(), "");
        if (c.keptAs) {
            EXPECT_EQ(tmp.Read(c.keptAs), original);
        } else {
            EXPECT_TRUE(fs::is_directory(tmp / "prefs.json"));
        }
    }
}
