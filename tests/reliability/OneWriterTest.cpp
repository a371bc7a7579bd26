// One writer per data folder: the copy of the game that holds the folder's lock writes it; a second
// copy (another process, or another world in the same one) is told once and plays on without
// saving. Two copies saving at once and killed at random moments never leave a damaged or torn file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TempFolder.h"
#include "persistence/DataManager.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

using namespace engine;
using engine::test::TempFolder;
using LevelManagement::Data::DataManager;
using LevelManagement::Data::JsonSaver;
using LevelManagement::Data::SaveData;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Warnings(World& world) {
    std::vector<std::string> out;
    for (const auto& line : world.Logs().Lines())
        if (line.level != LogLevel::Info) out.push_back(line.text);
    return out;
}

/// A copy of the game that saves its name ("ID N") and high score (N) for N = 1, 2, ... until it
/// is killed. It first tells the parent whether it owns the folder ('W') or not ('R'), then each N
/// before saving it. Never returns.
[[noreturn]] void Copy(const std::string& folder, int id, int report) {
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, folder);
    const char role = Files::AnotherCopyOwnsDataFolder(world) ? 'R' : 'W';
    if (::write(report, &role, 1) != 1) ::_exit(3);
    auto* data = world.CreateObject("DataManager")->AddComponent<DataManager>();
    data->Load();
    for (int n = 1;; ++n) {
        if (::write(report, &n, sizeof n) != sizeof n) ::_exit(3);
        Prefs::SetInt("HiScore", n);
        data->SetPlayerName(std::to_string(id) + " " + std::to_string(n));
        data->Save();
    }
}

/// Whether the text is a whole file of its kind (not torn, not empty).
bool Whole(const std::string& name, const std::string& text) {
    try {
        const Json json = ParseJson(text);
        return json.is_object() && json.contains(name == "prefs.json" ? "HiScore" : "hashValue");
    } catch (const JsonError&) {
        return false;
    }
}

}  // namespace

TEST(OneWriter, ASecondWorldOnTheFolderIsToldOnceAndWritesNothing) {
    TempFolder data;
    World first;
    first.Logs().SetEcho(false);
    Files::SetDataFolder(first, data.Path());
    auto* firstData = first.CreateObject("DataManager")->AddComponent<DataManager>();
    Prefs::SetInt("HiScore", 1200);
    firstData->SetPlayerName("Ana");
    firstData->Save();
    const std::string prefs = data.Read("prefs.json");
    const std::string save = data.Read("saveData1.sav");
    {
        World second;
        second.Logs().SetEcho(false);
        Files::SetDataFolder(second, data.Path());
        auto* secondData = second.CreateObject("DataManager")->AddComponent<DataManager>();
        secondData->Load();
        EXPECT_EQ(secondData->PlayerName(), "Ana");  // it reads what the first one wrote
        EXPECT_EQ(Prefs::GetInt("HiScore"), 1200);
        Prefs::SetInt("HiScore", 9);
        Prefs::SetInt("Level", 3);
        secondData->SetPlayerName("Bo");
        secondData->Save();
        secondData->Save();
        EXPECT_EQ(Prefs::GetInt("HiScore"), 9);  // kept in memory
        EXPECT_EQ(secondData->PlayerName(), "Bo");
        SaveData record;
        EXPECT_THROW(JsonSaver().Save(record), FileError);  // a direct write is refused too
        const auto warnings = Warnings(second);
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find("another copy of the game is using the data folder '" + data.Path() + "'"),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find("without saving"), std::string::npos) << warnings[0];
        EXPECT_EQ(data.Read("prefs.json"), prefs);
        EXPECT_EQ(data.Read("saveData1.sav"), save);
    }
    Prefs::SetInt("HiScore", 1300);  // the first world still writes
    firstData->SetPlayerName("Cy");
    firstData->Save();
    EXPECT_EQ(ParseJson(data.Read("prefs.json")), Json({{"HiScore", 1300}}));
    EXPECT_NE(data.Read("saveData1.sav").find("\"Cy\""), std::string::npos);
    EXPECT_TRUE(Warnings(first).empty());
}

TEST(OneWriter, TwoCopiesSavingAndKilledAtRandomNeverDamageOrTearAFile) {
    constexpr int kRounds = 40;
    TempFolder data;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> micros(0, 4000);
    std::set<int> owners;  // ids of the copies that owned the folder
    int reads = 0, leftovers = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        pid_t pids[2];
        int fds[2][2];
        char roles[2] = {};
        for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(::pipe(fds[c]), 0);
            pids[c] = ::fork();
            ASSERT_GE(pids[c], 0);
            if (pids[c] == 0) {
                ::close(fds[c][0]);
                Copy(data.Path(), round * 2 + c, fds[c][1]);
            }
            ::close(fds[c][1]);
            ASSERT_EQ(::read(fds[c][0], &roles[c], 1), 1);
        }
        // Exactly one copy owns the folder, whichever started first.
        ASSERT_TRUE((roles[0] == 'W') != (roles[1] == 'W')) << roles[0] << roles[1];
        owners.insert(round * 2 + (roles[0] == 'W' ? 0 : 1));

        // Read both files while the two copies run, as a third copy starting up would.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros(random));
        do {
            for (const char* name : {"prefs.json", "saveData1.sav"}) {
                if (!fs::exists(data / name)) continue;
                ++reads;
                const std::string text = Files::ReadText(data / name);
                ASSERT_TRUE(Whole(name, text)) << name << " read torn: '" << text << "'";
            }
        } while (std::chrono::steady_clock::now() < until);
        const int first = round % 2;  // kill the owner first or the other one first
        for (int c : {first, 1 - first}) {
            ::kill(pids[c], SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(pids[c], &status, 0), pids[c]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "a copy stopped by itself";
            ::close(fds[c][0]);
        }

        for (const auto& entry : fs::directory_iterator(data.Path()))
            leftovers += entry.path().extension() == ".tmp";
        // The next game to start owns the folder, removes the leftovers and reads both files whole.
        World world;
        world.Logs().SetEcho(false);
        Files::SetDataFolder(world, data.Path());
        EXPECT_FALSE(Files::AnotherCopyOwnsDataFolder(world));
        for (const auto& entry : fs::directory_iterator(data.Path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        auto* manager = world.CreateObject("DataManager")->AddComponent<DataManager>();
        manager->Load();
        const int score = Prefs::GetInt("HiScore");
        const std::string& name = manager->PlayerName();
        ASSERT_TRUE(Warnings(world).empty()) << ::testing::PrintToString(Warnings(world));
        ASSERT_FALSE(fs::exists(data / "prefs.json.damaged"));
        if (name != "Player") {  // only a copy that owned the folder ever saved
            EXPECT_EQ(owners.count(std::atoi(name.c_str())), 1u)
                << "saved by a copy that did not own it: " << name;
            EXPECT_GE(score, 0);
        }
    }
    std::printf(
        "[ figures  ] %d rounds of two copies, %d reads while they saved (none torn), %d leftovers removed\n",
        kRounds, reads, leftovers);
}
