// Bad surroundings for the game's files (stored settings and save file): a read-only or missing
// data folder, a full disk, a file that is a folder or a named pipe, a huge or binary file, pipes,
// links and folders at the names of temporary files, leftovers of crashed writes. Each
// gets one clear warning, play goes on with the values in memory, and good data on disk is never
// replaced with defaults.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TempFolder.h"
#include "persistence/DataManager.h"

using namespace engine;
using engine::test::TempFolder;
using LevelManagement::Data::DataManager;
using reliability::Report;
using reliability::RunInChild;
namespace fs = std::filesystem;

namespace {

const char kGoodPrefs[] = "{\n  \"HiScore\": 1200,\n  \"Level\": 3\n}\n";
// Ana's save (name "Ana", volumes 0.3, 0.5, 1) with its digest.
const char kGoodSave[] =
    "{\"playerName\":\"Ana\",\"masterVolume\":0.3,\"sfxVolume\":0.5,\"musicVolume\":1,\"hashValue\":"
    "\"8e9dd5b3594ccf2ee64c726fbc34097f4e98661a85c9d6dc5422c9d20a02d416\"}";

std::string Lines(World& world) {
    std::string out;
    for (const auto& line : world.Logs().Lines())
        out += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
    return out;
}

struct Expected {
    bool storedPrefs = false;           // the good stored settings read back
    bool storedSave = false;            // the good save reads back
    std::vector<std::string> warnings;  // one line containing each, and no other warning or error
};

/// Plays a little in a world on `folder`: reads the stored settings and the save file, sets a high
/// score, an unlock flag, a name and a volume, and saves twice. The values stay in memory whatever
/// happens to the files.
void Play(const std::string& folder, const Expected& expected, Report& report) {
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, folder);
    auto* data = world.CreateObject("DataManager")->AddComponent<DataManager>();
    data->Load();
    if (expected.storedPrefs)
        report.Expect(Prefs::GetInt("HiScore") == 1200, "the stored high score reads back");
    if (expected.storedSave) report.Expect(data->PlayerName() == "Ana", "the saved name reads back");
    Prefs::SetInt("HiScore", 1500);
    Prefs::SetInt("Level4", 1);
    data->SetPlayerName("Bea");
    data->SetMusicVolume(0.25f);
    data->Save();
    Prefs::SetInt("HiScore", 1600);
    data->Load();  // the settings menu opens again
    data->SetPlayerName("Bea");
    data->Save();
    world.Step(1 / 60.f);
    report.Expect(Prefs::GetInt("HiScore") == 1600 && Prefs::GetInt("Level4") == 1,
                  "the new settings stay in memory");
    report.Expect(data->PlayerName() == "Bea", "the new name stays in memory");

    std::vector<std::string> found;
    for (const auto& line : world.Logs().Lines())
        if (line.level != LogLevel::Info) found.push_back(line.text);
    bool ok = found.size() == expected.warnings.size();
    for (size_t i = 0; ok && i < found.size(); ++i) {
        bool matched = false;
        for (const auto& w : expected.warnings) matched = matched || found[i].find(w) != std::string::npos;
        ok = matched;
    }
    std::string wanted;
    for (const auto& w : expected.warnings) wanted += " '" + w + "'";
    report.Expect(ok, "expected one warning for each of" + wanted + ", got:\n" + Lines(world));
}

void Write(TempFolder& tmp, const std::string& prefs, const std::string& save) {
    tmp.Write("data/prefs.json", prefs);
    tmp.Write("data/saveData1.sav", save);
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

}  // namespace

TEST(DataFaults, AReadOnlyDataFolderKeepsItsFilesAndPlayGoesOn) {
    TempFolder tmp;
    Write(tmp, kGoodPrefs, kGoodSave);
    reliability::ShareWithChildren(tmp.Path());
    fs::permissions(tmp / "data", kReadOnly);
    EXPECT_EQ(
        RunInChild(
            {.unprivileged = true},
            [&](Report& r) {
                Play(tmp / "data", {true, true, {"PREFS: stored settings not saved", "DATAMANAGER save"}}, r);
            }),
        "");
    EXPECT_EQ(tmp.Read("data/prefs.json"), kGoodPrefs);
    EXPECT_EQ(tmp.Read("data/saveData1.sav"), kGoodSave);
}

TEST(DataFaults, AMissingDataFolderIsMadeAndOneThatCannotBeMadeWarnsOnce) {
    TempFolder tmp;
    Report report;
    Play(tmp / "new/data", {}, report);
    EXPECT_EQ(report.Text(), "");
    EXPECT_TRUE(fs::is_regular_file(tmp / "new/data/prefs.json"));
    EXPECT_TRUE(fs::is_regular_file(tmp / "new/data/saveData1.sav"));

    // Under a read-only folder the data folder cannot be made.
    fs::create_directories(tmp / "locked");
    reliability::ShareWithChildren(tmp.Path());
    fs::permissions(tmp / "locked", kReadOnly);
    EXPECT_EQ(RunInChild({.unprivileged = true},
                         [&](Report& r) {
                             Play(tmp / "locked/data", {false, false, {"not saved", "DATAMANAGER save"}}, r);
                         }),
              "");
    EXPECT_FALSE(fs::exists(tmp / "locked/data"));
}

TEST(DataFaults, AFullDiskFailsTheWritesAndKeepsTheOldFiles) {
    TempFolder tmp;
    Write(tmp, kGoodPrefs, kGoodSave);
    // Files may grow to a few bytes only: every save fails part-way through its write.
    EXPECT_EQ(
        RunInChild(
            {.maxFileBytes = 8},
            [&](Report& r) {
                Play(tmp / "data", {true, true, {"PREFS: stored settings not saved", "DATAMANAGER save"}}, r);
            }),
        "");
    EXPECT_EQ(tmp.Read("data/prefs.json"), kGoodPrefs);
    EXPECT_EQ(tmp.Read("data/saveData1.sav"), kGoodSave);
    for (const auto& entry : fs::directory_iterator(tmp / "data"))  // no half-written temporary file
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    // With room again, the next game stores its values.
    Report report;
    Play(tmp / "data", {true, true, {}}, report);
    EXPECT_EQ(report.Text(), "");
    EXPECT_NE(tmp.Read("data/saveData1.sav").find("Bea"), std::string::npos);
}

TEST(DataFaults, BadFilesGetOneWarningAndNothingGoodIsLost) {
    const std::string huge = "{\"playerName\":\"" + std::string(17 << 20, 'x') + "\"}";  // past 16 MiB
    struct Case {
        const char* what;
        std::function<void(TempFolder&)> make;
        Expected expected;
        bool saveKept;  // the save file is left as it was (else the new save replaces it)
        std::function<void(TempFolder&)> check = nullptr;  // what else must hold afterwards
    } cases[] = {
        {"save file is a folder",
         [](TempFolder& t) {
             t.Write("data/prefs.json", kGoodPrefs);
             fs::create_directories(t / "data/saveData1.sav");
         },
         {true, false, {"it is a folder"}},
         true},
        {"save file is a named pipe",
         [](TempFolder& t) {
             t.Write("data/prefs.json", kGoodPrefs);
             ::mkfifo((t / "data/saveData1.sav").c_str(), 0644);  // reading it would wait for ever
         },
         {true, false, {"not a regular file"}},
         true},
        {"huge save file",
         [&](TempFolder& t) { Write(t, kGoodPrefs, huge); },
         {true, false, {"too large"}},
         false},
        {"binary save file",
         [](TempFolder& t) { Write(t, kGoodPrefs, std::string("\x00\x9f\xff{}", 5)); },
         {true, false, {"not UTF-8"}},
         false},
        {"save file that is not JSON",
         [](TempFolder& t) { Write(t, kGoodPrefs, "{\"playerName\": \"Ana\""); },
         {true, false, {"is not a save file"}},
         false},
        {"hand-edited save file",
         [](TempFolder& t) { Write(t, kGoodPrefs, std::string(kGoodSave).replace(69, 1, "0.9")); },
         {true,
          false,
          {"JSONSAVER load: invalid hash.",
           "saveData1.sav' does not match its digest: its values are dropped"}},
         false,
         [](TempFolder& t) {  // kept beside the file before the save replaced it
             EXPECT_EQ(t.Read("data/saveData1.sav.damaged"), std::string(kGoodSave).replace(69, 1, "0.9"));
         }},
        {"named pipes at the temporary files' names",  // opening one for writing waited for ever
         [](TempFolder& t) {
             Write(t, kGoodPrefs, kGoodSave);
             ::mkfifo((t / "data/.prefs.json.tmp").c_str(), 0644);
             ::mkfifo((t / "data/.saveData1.sav.tmp").c_str(), 0644);
         },
         {true,
          true,
          {".prefs.json.tmp' has the name of a temporary file", ".saveData1.sav.tmp' has the name"}},
         false,
         [](TempFolder& t) {
             EXPECT_EQ(fs::symlink_status(t / "data/.prefs.json.tmp").type(), fs::file_type::fifo);
             EXPECT_EQ(fs::symlink_status(t / "data/.saveData1.sav.tmp").type(), fs::file_type::fifo);
         }},
        {"links at the temporary files' names leading out of the data folder",  // writes went through
         [](TempFolder& t) {
             Write(t, kGoodPrefs, kGoodSave);
             t.Write("outside.txt", "not the game's");
             fs::create_symlink("../outside.txt", t / "data/.prefs.json.tmp");
             fs::create_symlink("../outside.txt", t / "data/.saveData1.sav.tmp");
         },
         {true,
          true,
          {".prefs.json.tmp' has the name of a temporary file but is a link", ".saveData1.sav.tmp'"}},
         false,
         [](TempFolder& t) {
             EXPECT_EQ(t.Read("outside.txt"), "not the game's");
             EXPECT_TRUE(fs::is_symlink(t / "data/.prefs.json.tmp"));
         }},
        {"a folder at a temporary file's name",  // every save failed
         [](TempFolder& t) {
             Write(t, kGoodPrefs, kGoodSave);
             fs::create_directories(t / "data/.saveData1.sav.tmp/inner");
         },
         {true, true, {".saveData1.sav.tmp' has the name of a temporary file but is a folder"}},
         false,
         [](TempFolder& t) { EXPECT_TRUE(fs::is_directory(t / "data/.saveData1.sav.tmp/inner")); }},
        {"half-written temporary files of earlier runs",
         [](TempFolder& t) {
             Write(t, kGoodPrefs, kGoodSave);
             t.Write("data/.prefs.json.tmp", "{\"HiSc");  // an earlier version's name
             t.Write("data/.saveData1.sav.k2P9xQ4m.tmp", "{\"playerName\":");
         },
         {true, true, {}},
         false,
         [](TempFolder& t) {  // removed at start by the copy that owns the folder
             EXPECT_FALSE(fs::exists(t / "data/.prefs.json.tmp"));
             EXPECT_FALSE(fs::exists(t / "data/.saveData1.sav.k2P9xQ4m.tmp"));
         }},
        {"huge settings file",
         [](TempFolder& t) { Write(t, "{\"HiScore\": 1" + std::string(2 << 20, ' ') + "}", kGoodSave); },
         {false, true, {"too large"}},
         false},
        {"binary settings file",
         [](TempFolder& t) { Write(t, std::string("\x00\x9f\xff{}", 5), kGoodSave); },
         {false, true, {"not UTF-8"}},
         false},
        {"settings file is a folder",
         [](TempFolder& t) {
             t.Write("data/saveData1.sav", kGoodSave);
             fs::create_directories(t / "data/prefs.json");
         },
         {false, true, {"it is a folder"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        c.make(tmp);
        const bool prefsFolder = fs::is_directory(tmp / "data/prefs.json");
        const std::string prefs = prefsFolder ? "" : tmp.Read("data/prefs.json");
        const bool saveRegular = fs::is_regular_file(tmp / "data/saveData1.sav");
        const auto saveType = fs::status(tmp / "data/saveData1.sav").type();
        const std::string save = saveRegular ? tmp.Read("data/saveData1.sav") : "";
        Report report;
        Play(tmp / "data", c.expected, report);
        EXPECT_EQ(report.Text(), "");
        // A damaged settings file is set aside whole; an unreadable one is left where it is.
        if (prefsFolder) {
            EXPECT_TRUE(fs::is_directory(tmp / "data/prefs.json"));
        } else if (!c.expected.storedPrefs) {
            EXPECT_EQ(tmp.Read("data/prefs.json.damaged"), prefs);
        }
        if (!saveRegular) {
            EXPECT_TRUE(c.saveKept);
            EXPECT_EQ(fs::status(tmp / "data/saveData1.sav").type(), saveType);  // left where it is
        } else if (c.saveKept) {
            EXPECT_EQ(tmp.Read("data/saveData1.sav"), save);
        } else {
            EXPECT_NE(tmp.Read("data/saveData1.sav").find("\"Bea\""), std::string::npos);  // saved when asked
        }
        if (c.check) c.check(tmp);
    }
}
