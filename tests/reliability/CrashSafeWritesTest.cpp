// Crash-safe writes: a writer process saves the stored settings and the save file over and over and is killed
// with SIGKILL at random moments. After every kill each file must hold the complete content of the last save
// begun or of the one before it, read back through the game's own loader without a warning.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TempFolder.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

using namespace engine;
using LevelManagement::Data::JsonSaver;
using LevelManagement::Data::SaveData;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 250;
constexpr int kLevels = 200;  // unlock flags, so each save is a few kilobytes long
constexpr uint32_t kSeed = 20240611;
const std::string kPadding(2000, '~');  // a long name, so each save is a few kilobytes too

void SaveGeneration(int n) {
    SaveData d;
    d.playerName = std::to_string(n) + " " + kPadding;
    d.musicVolume = static_cast<float>(n % 100) / 100;
    JsonSaver().Save(d);
}

/// One file the game writes: how generation 0 is made, how the writer saves generation n, and
/// how the checker reads back which generation the file holds (nullopt, with the reason, when it
/// is not a complete save).
struct SavedFile {
    const char* name;
    std::function<void()> first;
    std::function<void(int n)> save;
    std::function<std::optional<int>(std::string& problem)> load;
};

std::vector<SavedFile> SavedFiles() {
    return {
        {"prefs.json",
         [] {
             for (int level = 1; level <= kLevels; ++level) Prefs::SetInt("Level" + std::to_string(level), 1);
             Prefs::SetInt("HiScore", 0);
         },
         [](int n) { Prefs::SetInt("HiScore", n); },
         [](std::string& problem) -> std::optional<int> {
             const auto all = Prefs::All();
             for (const auto& line : World::Current().Logs().Lines()) problem += line.text + "\n";
             if (!problem.empty()) return std::nullopt;
             if (all.size() != kLevels + 1u) {
                 problem = "holds " + std::to_string(all.size()) + " keys";
                 return std::nullopt;
             }
             return Prefs::GetInt("HiScore");
         }},
        {"saveData1.sav", [] { SaveGeneration(0); }, SaveGeneration,
         [](std::string& problem) -> std::optional<int> {
             SaveData d;
             try {
                 if (!JsonSaver().Load(d)) problem = "no save file";
             } catch (const std::exception& e) {
                 problem = e.what();
             }
             for (const auto& line : World::Current().Logs().Lines()) problem += line.text + "\n";
             if (!problem.empty()) return std::nullopt;
             const int n = std::atoi(d.playerName.c_str());
             if (d.playerName != std::to_string(n) + " " + kPadding ||
                 d.musicVolume != static_cast<float>(n % 100) / 100) {
                 problem = "holds another record";
                 return std::nullopt;
             }
             return n;
         }},
    };
}

/// Writes generations start, start + 1, ... of every file, telling the parent through `report`
/// which generation it is about to write. Never returns.
[[noreturn]] void Writer(const std::string& folder, int start, int report) {
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, folder);
    auto files = SavedFiles();
    for (int n = start;; ++n) {
        if (::write(report, &n, sizeof n) != sizeof n) ::_exit(3);
        for (auto& f : files) f.save(n);
    }
}

}  // namespace

TEST(CrashSafeWrites, EveryFileIsTheOldOrTheNewSaveAfterEachKill) {
    engine::test::TempFolder data;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> wholeGenerations(0, 1);
    std::uniform_real_distribution<double> partOfGeneration(0, 1.2);
    double generationMicros = 1000;                 // how long the writer takes for one generation, measured
    std::vector<int> held(SavedFiles().size(), 0);  // generation each file held at the last check
    int halfWritten = 0;                            // kills that left a temporary file behind
    {
        World world;
        Files::SetDataFolder(world, data.Path());
        for (auto& f : SavedFiles()) f.first();
    }

    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int start = *std::max_element(held.begin(), held.end()) + 1;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Writer(data.Path(), start, fds[1]);
        }
        ::close(fds[1]);
        // Wait until the writer has begun and written 0 or 1 whole generation, then kill it
        // at a random point of the next one (the time a generation takes is measured as it goes).
        using Clock = std::chrono::steady_clock;
        int begun = 0;
        ASSERT_EQ(::read(fds[0], &begun, sizeof begun), static_cast<ssize_t>(sizeof begun))
            << "kill " << kill;
        for (int whole = wholeGenerations(random); whole > 0; --whole) {
            const auto before = Clock::now();
            ASSERT_EQ(::read(fds[0], &begun, sizeof begun), static_cast<ssize_t>(sizeof begun));
            const double took = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            generationMicros = 0.8 * generationMicros + 0.2 * took;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(static_cast<int64_t>(partOfGeneration(random) * generationMicros)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        int last = begun;
        for (int n; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) last = n;
        ::close(fds[0]);

        for (const auto& entry : fs::directory_iterator(data.Path()))
            halfWritten += entry.path().extension() == ".tmp";
        World world;
        world.Logs().SetEcho(false);
        Files::SetDataFolder(world, data.Path());
        auto files = SavedFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            std::string problem;
            const std::optional<int> n = files[i].load(problem);
            ASSERT_TRUE(n.has_value()) << files[i].name << " after kill " << kill << ": " << problem;
            // The save of `last` had begun; the one before it was complete.
            EXPECT_TRUE(*n == last || *n == last - 1 || *n == held[i])
                << files[i].name << " after kill " << kill << " holds " << *n << ", writer was at " << last;
            EXPECT_GE(*n, held[i]) << files[i].name << " went back to an older save";
            held[i] = *n;
        }
        ASSERT_FALSE(fs::exists(data / "prefs.json.damaged")) << "the stored settings were found damaged";
    }
    // Some kills must land inside a write for the test to mean anything.
    EXPECT_GT(halfWritten, 0);
    std::printf(
        "[ figures  ] %d kills survived, %d of them in the middle of a write; saves completed: %d and %d\n",
        kKills, halfWritten, held[0], held[1]);
}
