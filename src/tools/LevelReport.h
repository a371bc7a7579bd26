#pragma once
// LevelReport: many seeded bot games of every level, summed up per level (win rate, score mean
// and spread, stars, moves or seconds used), so level designers can balance the levels.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "tools/BotGame.h"

struct LevelStats {
    std::string scene;
    /// "Moves" or "Timer".
    std::string counter;
    int games = 0;
    int wins = 0;
    /// Games that did not reach their end (a stuck level or one the bot could not start).
    int unfinished = 0;
    /// Why the first unfinished game did not finish.
    std::string firstProblem;
    double scoreMean = 0;
    /// Standard deviation of the score over the games.
    double scoreSpread = 0;
    int scoreMin = 0;
    int scoreMax = 0;
    /// How many games ended with 0, 1, 2 and 3 stars.
    std::array<int, 4> stars{};
    double movesMean = 0;
    double secondsMean = 0;

    double WinRate() const { return games ? static_cast<double>(wins) / games : 0; }
    /// Adds the figures of the games up (in order).
    static LevelStats Of(const std::string& scene, const std::vector<BotGameResult>& games);
};

struct LevelReportOptions {
    int games = 20;
    /// Game i of each level is seeded with firstSeed + i.
    uint32_t firstSeed = 1;
    /// Data folder of every game's world (empty: each world a temporary one).
    std::string dataDir;
    /// Where the scenes come from (empty: the game's assets).
    std::string assetsRoot;
    BotGameOptions game;
};

class LevelReport {
  public:
    /// The level scenes of the build list ("Level" followed by a number, in build order) whose
    /// scene files exist.
    static std::vector<std::string> Levels(const std::string& assetsRoot = "");
    /// The level scenes the build list names but whose files do not exist (yet).
    static std::vector<std::string> MissingLevels(const std::string& assetsRoot = "");
    /// The assets folder the soak test plays: the game's own ("") once its build list names a
    /// level scene that exists, else the tools' test levels (tests/tools/assets).
    static std::string CheckedLevelsRoot();
    /// Plays the games of one level, each in a world of its own.
    static LevelStats Run(const std::string& scene, const LevelReportOptions& options);
    /// Every level of the build list.
    static std::vector<LevelStats> RunAll(const LevelReportOptions& options);

    /// Whether a report is whole: no level of the build list lacks its scene file and every game
    /// reached its end (the report's exit status is 0 only then).
    static bool Complete(const std::vector<LevelStats>& levels, const std::vector<std::string>& missing);

    /// The report as a Markdown table, one row per level.
    static std::string Table(const std::vector<LevelStats>& levels);
    static engine::OrderedJson ToJson(const std::vector<LevelStats>& levels);
};
