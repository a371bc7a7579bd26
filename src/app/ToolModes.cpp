#include "app/ToolModes.h"

#include <cstdio>
#include <iostream>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "tools/ScenarioRunner.h"
#include "tools/ToolWorld.h"

namespace app {

bool IsToolMode(const AppOptions& o) {
    return !o.script.empty() || o.autoplay || o.report;
}

std::string ToolFlagProblem(const AppOptions& o) {
    const int modes =
        static_cast<int>(!o.script.empty()) + static_cast<int>(o.autoplay) + static_cast<int>(o.report);
    if (modes > 1) return "choose one of --script, --autoplay and --report";
    if (o.autoplay && o.scene.empty()) return "--autoplay needs --scene NAME";
    if (o.games && !o.autoplay && !o.report) return "--games goes with --autoplay or --report";
    if (o.json && !o.report) return "--json goes with --report";
    return "";
}

int RunToolMode(const AppOptions& o) {
    ToolWorldOptions w;
    w.dataDir = o.dataDir;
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
        std::cout.flush();
        if (status != ScenarioRunner::kOk) std::fprintf(stderr, "match3: %s\n", runner.Error().c_str());
        return status;
    }
    std::fprintf(stderr, "match3: this tool is not built yet\n");
    return 1;
}

}  // namespace app
