/*
 * Checks the command-line tool flags and runs the one tool they select: a script, bot games on one
 * scene, or a report over the levels. Results go to stdout and problems to stderr, so the output
 * can be piped on its own. RunToolMode expects flags that ToolFlagProblem has answered with "",
 * since it does not check the combination again.
 */
#include "app/ToolModes.h"

#include <cstdio>
#include <iostream>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneManager.h"
#include "tools/BotGame.h"
#include "tools/LevelReport.h"
#include "tools/ScenarioRunner.h"
#include "tools/ToolWorld.h"

namespace app {

bool IsToolMode(const AppOptions& o) {
    return !o.script.empty() || o.autoplay || o.report;
}

std::string ToolFlagProblem(const AppOptions& o) {
    // Counts the tools asked for: --script with --autoplay gives 1 + 1 + 0 = 2, which is refused
    // below.
    const int modes =
        static_cast<int>(!o.script.empty()) + static_cast<int>(o.autoplay) + static_cast<int>(o.report);
    if (modes > 1) return "choose one of --script, --autoplay and --report";
    if (o.autoplay && o.scene.empty()) return "--autoplay needs --scene NAME";
    // Tests whether a count was given, not its value, so --games 0 without either tool is refused
    // too.
    if (o.games && !o.autoplay && !o.report) return "--games goes with --autoplay or --report";
    if (o.json && !o.report) return "--json goes with --report";
    // The tools run on worlds that are never drawn: a picture asked of them could only be blank.
    if (!o.screenshot.empty() && modes > 0)
        return "--screenshot does not go with --script, --autoplay or --report";
    return "";
}

namespace {

// Game i of a run is seeded with the first seed + i (1 unless --seed says).
uint32_t FirstSeed(const AppOptions& o) {
    return o.seed.value_or(1);
}

int RunAutoplay(const AppOptions& o) {
    int status = 0;
    for (int i = 0; i < o.games.value_or(1); ++i) {
        ToolWorldOptions w;
        w.dataDir = o.dataDir;
        // Unsigned arithmetic, so a first seed of 4294967295 is followed by 0. Each game gets a
        // new world, so nothing in the world carries over from the one before.
        w.seed = FirstSeed(o) + static_cast<uint32_t>(i);
        auto world = MakeToolWorld(w);
        const BotGameResult result = BotGame::Play(*world, o.scene, w.seed);
        std::cout << result.ToJson().dump() << std::endl;
        if (!result.finished) {
            std::fprintf(stderr, "match3: %s seed %u: %s\n", o.scene.c_str(), w.seed, result.problem.c_str());
            // A scene that cannot load would fail for every seed, so the run stops with 2; any
            // other unfinished game sets status 1 and the remaining seeds are still played.
            if (!engine::SceneManager::CanLoad(o.scene)) return 2;
            status = 1;
        }
    }
    return status;
}

int RunReport(const AppOptions& o) {
    LevelReportOptions options;
    options.games = o.games.value_or(20);
    options.firstSeed = FirstSeed(o);
    options.dataDir = o.dataDir;
    const std::vector<std::string> missing = LevelReport::MissingLevels();
    for (const std::string& name : missing)
        std::fprintf(stderr, "match3: the build list names %s but its scene file does not exist yet\n",
                     name.c_str());
    const std::vector<LevelStats> levels = LevelReport::RunAll(options);
    // Returns before anything is printed, so stdout stays empty even with --json.
    if (levels.empty()) {
        std::fprintf(stderr, "match3: the build list has no level scenes (Level1, Level2, ...)\n");
        return 1;
    }
    if (o.json)
        std::cout << LevelReport::ToJson(levels).dump(2) << std::endl;
    else
        std::cout << LevelReport::Table(levels);
    for (const LevelStats& s : levels)
        if (s.unfinished)
            std::fprintf(stderr, "match3: %s: %d of %d games did not finish; the first: %s\n",
                         s.scene.c_str(), s.unfinished, s.games, s.firstProblem.c_str());
    return LevelReport::Complete(levels, missing) ? 0 : 1;
}

}  // namespace

// Script is tried first, then autoplay; anything else falls through to the report, so call this
// only when IsToolMode is true.
int RunToolMode(const AppOptions& o) {
    ToolWorldOptions w;
    w.dataDir = o.dataDir;
    // Without --seed a script keeps the default seed of ToolWorldOptions, not the 1 that FirstSeed
    // gives.
    if (o.seed) w.seed = *o.seed;
    if (!o.script.empty()) {
        std::unique_ptr<engine::World> world;
        try {
            world = MakeToolWorld(w);
        } catch (const engine::FileError& e) {
            std::fprintf(stderr, "match3: %s\n", e.what());
            return 1;
        }
        ScenarioRunner runner(*world, std::cout);
        const int status = runner.RunFile(o.script);
        // Flushed first so the script's output comes before the error line when both streams share
        // a terminal.
        std::cout.flush();
        if (status != ScenarioRunner::kOk) std::fprintf(stderr, "match3: %s\n", runner.Error().c_str());
        return status;
    }
    try {
        if (o.autoplay) return RunAutoplay(o);
        return RunReport(o);
    } catch (const engine::FileError& e) {
        std::fprintf(stderr, "match3: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
