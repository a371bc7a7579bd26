/*
 * Plays a batch of seeded games per level and reduces each batch to one row of statistics, which
 * can be printed as Markdown or JSON. The build list, read through a short-lived world, decides
 * which scenes count as levels. RunAll passes those names to Run, which builds a new world for
 * each game and hands the results to LevelStats::Of. Unfinished games stay in the averages and are
 * also counted separately, so the means should be read together with that count.
 */
#include "tools/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneLoader.h"
#include "tools/ToolWorld.h"

namespace {

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace

LevelStats LevelStats::Of(const std::string& scene, const std::vector<BotGameResult>& games) {
    LevelStats s;
    s.scene = scene;
    s.games = static_cast<int>(games.size());
    // Returning here leaves the figures at 0 and avoids both front() on an empty vector and a
    // division by zero.
    if (games.empty()) return s;
    // The range starts from a real score; a minimum that started at 0 would stay there for
    // positive scores.
    s.scoreMin = games.front().score;
    s.scoreMax = games.front().score;
    double sum = 0, moves = 0, seconds = 0;
    for (const BotGameResult& g : games) {
        // A game whose scene was refused has no counter, so the first game that knows it decides.
        if (s.counter.empty()) s.counter = g.counter;
        s.wins += g.won;
        s.unfinished += !g.finished;
        if (!g.finished && s.firstProblem.empty()) s.firstProblem = g.problem;
        sum += g.score;
        s.scoreMin = std::min(s.scoreMin, g.score);
        s.scoreMax = std::max(s.scoreMax, g.score);
        // The clamp keeps the index inside the four buckets, so their sum equals the number of
        // games.
        ++s.stars[static_cast<size_t>(std::clamp(g.stars, 0, 3))];
        moves += g.movesUsed;
        seconds += g.seconds;
    }
    const double n = static_cast<double>(games.size());
    s.scoreMean = sum / n;
    // The spread needs the finished mean, hence a second pass, and it divides by n rather than n -
    // 1. Scores 100, 200 and 300 have mean 200, squares summing to 20000 and a spread of about
    // 81.6.
    double squares = 0;
    for (const BotGameResult& g : games) squares += (g.score - s.scoreMean) * (g.score - s.scoreMean);
    s.scoreSpread = std::sqrt(squares / n);
    s.movesMean = moves / n;
    s.secondsMean = seconds / n;
    return s;
}

namespace {

/// The build list's level scenes, split by whether their files exist.
void BuildListLevels(const std::string& assetsRoot, std::vector<std::string>* present,
                     std::vector<std::string>* missing) {
    // The world is needed only for its scene loader and is destroyed on return. Either list may be
    // null when the caller wants just the other half.
    ToolWorldOptions w;
    w.assetsRoot = assetsRoot;
    auto world = MakeToolWorld(w);
    engine::SceneLoader& loader = engine::SceneLoader::Of(*world);
    static const std::regex kLevel("Level[0-9]+");
    for (const std::string& name : loader.BuildList()) {
        // The whole name must match: Level12 passes, Level12b and MyLevel1 do not.
        if (!std::regex_match(name, kLevel)) continue;
        const bool exists = engine::Files::Exists(loader.AssetsRoot() + "/scenes/" + name + ".json");
        if (auto* list = exists ? present : missing) list->push_back(name);
    }
}

}  // namespace

std::vector<std::string> LevelReport::Levels(const std::string& assetsRoot) {
    std::vector<std::string> levels;
    BuildListLevels(assetsRoot, &levels, nullptr);
    return levels;
}

std::vector<std::string> LevelReport::MissingLevels(const std::string& assetsRoot) {
    std::vector<std::string> levels;
    BuildListLevels(assetsRoot, nullptr, &levels);
    return levels;
}

std::string LevelReport::CheckedLevelsRoot() {
    std::vector<std::string> present;
    BuildListLevels("", &present, nullptr);
    // One level scene whose file exists is enough to leave the test levels; names without a file
    // do not count.
    if (!present.empty()) return "";
    return std::string(M3_SOURCE_DIR) + "/tests/tools/assets";
}

LevelStats LevelReport::Run(const std::string& scene, const LevelReportOptions& options) {
    std::vector<BotGameResult> games;
    for (int i = 0; i < options.games; ++i) {
        ToolWorldOptions w;
        w.dataDir = options.dataDir;
        w.assetsRoot = options.assetsRoot;
        // With firstSeed 1 and 20 games the seeds run from 1 to 20, the same for each level. Play
        // receives the same number, so a single game can be repeated from its seed.
        w.seed = options.firstSeed + static_cast<uint32_t>(i);
        auto world = MakeToolWorld(w);
        games.push_back(BotGame::Play(*world, scene, w.seed, options.game));
    }
    return LevelStats::Of(scene, games);
}

std::vector<LevelStats> LevelReport::RunAll(const LevelReportOptions& options) {
    std::vector<LevelStats> out;
    for (const std::string& level : Levels(options.assetsRoot)) out.push_back(Run(level, options));
    return out;
}

// The missing names come in separately because RunAll plays only scenes whose files exist, so the
// rows alone cannot show a gap. An empty report is not complete either.
bool LevelReport::Complete(const std::vector<LevelStats>& levels, const std::vector<std::string>& missing) {
    if (levels.empty() || !missing.empty()) return false;
    for (const LevelStats& s : levels)
        if (s.unfinished) return false;
    return true;
}

std::string LevelReport::Table(const std::vector<LevelStats>& levels) {
    std::string out =
        "| Level | Limit | Games | Won | Score mean | Score spread | Score range | 0 stars | 1 star | 2 "
        "stars | "
        "3 stars | Used |\n"
        "|---|---|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|\n";
    for (const LevelStats& s : levels) {
        // Only a Timer level shows seconds; an unknown counter is printed as a question mark and
        // falls back to moves.
        const std::string used =
            s.counter == "Timer" ? Fixed(s.secondsMean, 1) + " s" : Fixed(s.movesMean, 1) + " moves";
        out +=
            "| " + s.scene + " | " + (s.counter.empty() ? "?" : s.counter) + " | " + std::to_string(s.games) +
            (s.unfinished ? " (" + std::to_string(s.unfinished) + " unfinished)" : "") + " | " +
            Fixed(100 * s.WinRate(), 0) + "% | " + Fixed(s.scoreMean, 0) + " | " + Fixed(s.scoreSpread, 0) +
            " | " + std::to_string(s.scoreMin) + "–" + std::to_string(s.scoreMax) + " | " +
            std::to_string(s.stars[0]) + " | " + std::to_string(s.stars[1]) + " | " +
            std::to_string(s.stars[2]) + " | " + std::to_string(s.stars[3]) + " | " + used + " |\n";
    }
    return out;
}

engine::OrderedJson LevelReport::ToJson(const std::vector<LevelStats>& levels) {
    engine::OrderedJson out = engine::OrderedJson::array();
    for (const LevelStats& s : levels) {
        engine::OrderedJson l;
        l["scene"] = s.scene;
        l["counter"] = s.counter;
        l["games"] = s.games;
        l["wins"] = s.wins;
        // The rate stays a fraction here, while the table shows a percentage: 7 wins in 20 games
        // give 0.35 here and 35% there. The text in firstProblem goes into neither output.
        l["winRate"] = std::round(s.WinRate() * 1000) / 1000;
        l["unfinished"] = s.unfinished;
        l["scoreMean"] = std::round(s.scoreMean * 10) / 10;
        l["scoreSpread"] = std::round(s.scoreSpread * 10) / 10;
        l["scoreMin"] = s.scoreMin;
        l["scoreMax"] = s.scoreMax;
        l["stars"] = s.stars;
        l["movesMean"] = std::round(s.movesMean * 10) / 10;
        l["secondsMean"] = std::round(s.secondsMean * 10) / 10;
        out.push_back(l);
    }
    return out;
}
