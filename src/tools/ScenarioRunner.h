#pragma once
// ScenarioRunner: plays a JSON script of steps on a headless world and prints a JSON state dump
// (one object per line) for each "dump" step. The script is
//     {"frameTime": 0.0166667, "steps": [{"loadFile": "scenes/Test.json"}, {"frames": 30}, ...]}
// and docs/tools.md lists every step. A bad script (an unknown step, a missing object, a bad
// cell) stops the run with a message that names the step's index, and Run() returns kBadScript.

#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/JsonFwd.h"
#include "tools/StateDump.h"

namespace engine {
class World;
}
class Board;

class ScenarioRunner {
  public:
    static constexpr int kOk = 0;
    /// The script was well formed but an expectation failed (the board never settled).
    static constexpr int kFailed = 1;
    static constexpr int kBadScript = 2;
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
    /// Frames a "load" may take to take effect before the run stops.
    static constexpr int kMaxLoadFrames = 120;
    /// Frames one "frames" or "seconds" step may ask for (about 19 days of play at 60 a second).
    static constexpr long kMaxStepFrames = 100'000'000;

    /// Runs on `world` (made current while a script runs); dumps go to `out`.
    ScenarioRunner(engine::World& world, std::ostream& out);

    /// The folder that relative "loadFile" paths start from (RunFile sets the script's folder).
    void SetScriptFolder(std::string folder) { scriptFolder_ = std::move(folder); }

    /// Runs a parsed script; kOk, kFailed or kBadScript (then Error() says why).
    int Run(const engine::Json& script);
    /// Parses and runs a script; `label` names it in messages.
    int RunText(const std::string& text, const std::string& label = "script");
    /// Reads, parses and runs a script file.
    int RunFile(const std::string& path);

    /// Why the last run stopped, or "" after a complete run.
    const std::string& Error() const { return error_; }
    float FrameTime() const { return frameTime_; }
    /// Index of the step running now (or that stopped the run).
    int StepIndex() const { return stepIndex_; }

  private:
    /// A step that cannot be run as written; Run() adds the step's index to the message.
    struct BadStep : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct Failed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using Handler = void (ScenarioRunner::*)(const engine::Json& step);
    struct StepKind {
        const char* key;
        const char* extras[3];  // other keys the step may carry
        Handler run;
    };
    static const StepKind* FindKind(const engine::Json& step, std::string& problem);
    static const StepKind kKinds[];

    void Load(const engine::Json& step);
    void LoadFile(const engine::Json& step);
    void Frames(const engine::Json& step);
    void Seconds(const engine::Json& step);
    void TimeScale(const engine::Json& step);
    void SetPrefs(const engine::Json& step);
    void UntilIdle(const engine::Json& step);
    void Call(const engine::Json& step);
    void Click(const engine::Json& step);
    void Pointer(const engine::Json& step);
    void Swap(const engine::Json& step);
    void Tap(const engine::Json& step);
    void Key(const engine::Json& step);
    void Text(const engine::Json& step);
    void Dump(const engine::Json& step);

    void StepFrames(long frames);
    /// Frames until the requested scene change has taken effect.
    void FinishLoad();
    /// The scene's board; a step that needs one stops when there is none.
    Board& RequireBoard() const;
    /// The world point at the centre of a cell given as [x, y], checked against the board.
    engine::Vec2 CellPoint(const engine::Json& cell) const;

    engine::World& world_;
    std::ostream& out_;
    StateDump dump_;
    std::string scriptFolder_;
    std::string error_;
    float frameTime_ = kDefaultFrameTime;
    int stepIndex_ = -1;
};
