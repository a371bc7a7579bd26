// Fuzzes scenario scripts: any bytes run as a script through the scenario runner on a tool world
// (the game's types and scenes). A script runs to its end, stops as failed, or stops as a bad
// script with a message naming the script or the step. Scripts that ask for more than a few
// hundred frames are skipped: they are slow by request, not hung.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Json.h"
#include "tools/ScenarioRunner.h"
#include "tools/ToolWorld.h"

namespace {

constexpr double kMaxFrames = 300;

/// Frames the script asks for, roughly (at the default frame time or its own, at least 1 ms).
double RequestedFrames(const engine::Json& script) {
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) return 0;
    double frameTime = 1 / 60.0;
    if (auto it = script.find("frameTime"); it != script.end() && it->is_number())
        frameTime = std::max(0.001, it->get<double>());
    double frames = 0;
    for (const auto& step : script["steps"]) {
        if (!step.is_object()) continue;
        for (const char* key : {"frames", "untilIdle"})
            if (auto it = step.find(key); it != step.end() && it->is_number())
                frames += std::fabs(it->get<double>());
        if (auto it = step.find("seconds"); it != step.end() && it->is_number())
            frames += std::fabs(it->get<double>()) / frameTime;
        frames += 2;  // a load, a click or a swap steps a frame or a few
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    try {
        if (RequestedFrames(engine::ParseJson(bytes)) > kMaxFrames) return 0;
    } catch (const engine::JsonError&) {
        // Not JSON: the runner says so.
    }
    const fuzz::DataFolder folder;
    ToolWorldOptions options;
    options.dataDir = folder.Path();
    auto world = MakeToolWorld(options);
    std::ostringstream out;
    ScenarioRunner runner(*world, out);
    runner.SetScriptFolder(folder.Path());
    const int result = runner.RunText(bytes, "fuzz.json");
    fuzz::Check(result == ScenarioRunner::kOk || result == ScenarioRunner::kFailed ||
                    result == ScenarioRunner::kBadScript,
                "the runner ends with one of its three results");
    fuzz::Check((result == ScenarioRunner::kOk) == runner.Error().empty(),
                "an error exactly when the run stopped");
    if (result == ScenarioRunner::kBadScript)
        fuzz::Check(runner.Error().rfind("script", 0) == 0 || runner.Error().rfind("fuzz.json", 0) == 0,
                    "a bad script's message names the script or its step: " + runner.Error());
    return 0;
}
