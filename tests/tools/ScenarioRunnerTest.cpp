// The scenario runner: step forms and their errors, frames and time, stored settings, scene-control
// calls and the dumps that need no board.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/Match3Types.h"
#include "tools/ScenarioRunner.h"

namespace {

/// A component with scene-control methods to call.
class Counter : public engine::Component {
  public:
    int count = 0;
    std::string said;
    // Adds up rather than overwrites, so a test can tell two calls from one.
    void Add(int n) { count += n; }
    void Reset() { count = 0; }
    void Say(std::string text) { said = std::move(text); }
    // These names are what a script writes after the last dot of a "call". The three methods take
    // a number, nothing and a text, which lets the tests try a missing, an unwanted and a wrongly
    // typed "arg".
    void Reflect(engine::Reflector& r) override {
        r.Method("Add", &Counter::Add);
        r.Method("Reset", &Counter::Reset);
        r.Method("Say", &Counter::Say);
    }
};

// A fresh world with a scenario runner that prints into a string. The order of the members
// matters: they are built from top to bottom, and the runner is handed both the world and the
// stream.
struct Runner {
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    engine::World& world = testWorld.GetWorld();
    std::ostringstream out;
    ScenarioRunner runner{world, out};

    // The type name itself holds a dot, so in "Thing.Tools.Counter.Add" the object is the part
    // before the first dot and the method the part after the last.
    Runner() { world.Types().Add<Counter>("Tools.Counter"); }
    int Run(const std::string& script) { return runner.RunText(script); }
    /// The dump lines printed so far, parsed.
    std::vector<engine::Json> Dumps() const {
        // Relies on each dump being a single line of JSON. The stream is not emptied, so each call
        // parses all the output since the Runner was made.
        std::vector<engine::Json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(engine::ParseJson(line));
        return lines;
    }
};

}  // namespace

// Steps are numbered from 0, so the unknown "jump" after a good "frames" step is reported as step
// 1. Errors of the script as a whole carry no step number.
TEST(ScenarioRunner, BadScriptsStopWithAMessageNamingTheStepAndStatusTwo) {
    struct Case {
        const char* script;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {R"([1, 2])", "script: expected an object"},
        {R"({"steps": {}})", "script: \"steps\" must be a list"},
        {R"({"frameTime": 0, "steps": []})", "\"frameTime\" must be a number"},
        {R"({"frametime": 0.02, "steps": []})", "script: unknown field \"frametime\""},
        {R"({"steps": [{"frames": 1}, {"jump": 3}]})", "script step 1: unknown step {\"jump\":3}"},
        {R"({"steps": [{"frames": 1, "seconds": 2}]})", "script step 0: one step cannot be both"},
        {R"({"steps": [{"frames": 1, "arg": 2}]})", "script step 0: unknown field \"arg\" in a \"frames\" step"},
        {R"({"steps": [7]})", "script step 0: a step is an object"},
        {R"({"steps": [{"frames": -1}]})", "script step 0 (\"frames\"): expected a whole number"},
        {R"({"steps": [{"frames": 2.5}]})", "script step 0 (\"frames\"): expected a whole number"},
        {R"({"steps": [{"seconds": "1"}]})", "script step 0 (\"seconds\"): expected a number"},
        {R"({"steps": [{"timeScale": -1}]})", "script step 0 (\"timeScale\"): expected a time scale"},
        {R"({"steps": [{"prefs": {"A": 1, "B": 1.5}}]})", "the value of \"B\" is not a whole number"},
        {R"({"steps": [{"dump": ["time", "sound"]}]})", "script step 0 (\"dump\"): unknown section \"sound\""},
        {R"({"steps": [{"dump": []}]})", "expected a list of sections"},
        {R"({"steps": [{"call": "Thing"}]})", "expected \"Object.Component.Method\", not \"Thing\""},
        {R"({"steps": [{"call": "Nobody.Tools.Counter.Add", "arg": 1}]})", "no active object \"Nobody\" with a component \"Tools.Counter\""},
        {R"({"steps": [{"call": "Thing.Tools.Counter.Jump"}]})", "Tools.Counter has no scene-control method \"Jump\""},
        {R"({"steps": [{"call": "Thing.Tools.Counter.Add"}]})", "Add needs an \"arg\""},
        {R"({"steps": [{"call": "Thing.Tools.Counter.Reset", "arg": 1}]})", "Reset takes no argument"},
        {R"({"steps": [{"call": "Thing.Tools.Counter.Add", "arg": [1]}]})", "\"arg\" must be a boolean"},
        {"{\"steps\": [\n{\"frames\": 1},,\n]}", "script: "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Runner r;
        // The object the "call" cases name must exist, so that those cases get past the lookup and
        // fail on the method or the argument instead; only the case naming "Nobody" is meant to
        // fail at the lookup.
        r.world.CreateObject("Thing")->AddComponent<Counter>();
        EXPECT_EQ(r.Run(c.script), ScenarioRunner::kBadScript);
        // Looks for a part of the message, so a case lists only the words that matter. For the
        // script that is not valid JSON that is just the "script: " prefix, which leaves the
        // parser's own wording open.
        EXPECT_NE(r.runner.Error().find(c.message), std::string::npos) << r.runner.Error();
    }
}

// The steps before the failing one keep their effect and their output; those after it do not run.
TEST(ScenarioRunner, AStepThatFailsStopsTheRunAfterTheDumpsBeforeIt) {
    Runner r;
    EXPECT_EQ(r.Run(R"({"steps": [{"frames": 3}, {"dump": ["time"]}, {"call": "No.Tools.Counter.Reset"},
                                  {"frames": 5}, {"dump": ["time"]}]})"),
              ScenarioRunner::kBadScript);
    // Counted from 0: the failing call is the third step.
    EXPECT_EQ(r.runner.StepIndex(), 2);
    ASSERT_EQ(r.Dumps().size(), 1u);
    EXPECT_EQ(r.Dumps()[0]["time"]["frame"], 3);
    // Still 3, so the five frames after the failing call were not played.
    EXPECT_EQ(r.world.GetClock().frameCount, 3);
}

// With frames of 0.05 s, ten frames make 0.5 s. At half speed one second adds 20 frames and 1 s of
// real time but only 0.5 s of game time, giving frame 30, real time 1.5 and game time 1.0. At
// scale 0 the frames go on while game time stays at 1.0. "seconds" thus counts real time and ends
// even when the game stands still.
TEST(ScenarioRunner, FramesSecondsAndTimeScaleShowInTheTimeDump) {
    Runner r;
    ASSERT_EQ(r.Run(R"({"frameTime": 0.05, "steps": [
        {"frames": 10}, {"dump": ["time"]},
        {"timeScale": 0.5}, {"seconds": 1}, {"dump": ["time"]},
        {"timeScale": 0}, {"seconds": 0.26}, {"dump": ["time"]}]})"),
              ScenarioRunner::kOk)
        << r.runner.Error();
    const auto dumps = r.Dumps();
    ASSERT_EQ(dumps.size(), 3u);
    // The step shown is the dump's own place in the list, counted from 0.
    EXPECT_EQ(dumps[0]["step"], 1);
    EXPECT_EQ(dumps[0]["time"]["frame"], 10);
    EXPECT_NEAR(dumps[0]["time"]["time"].get<double>(), 0.5, 1e-5);
    EXPECT_EQ(dumps[1]["time"]["frame"], 30);  // a second of real time is 20 frames of 0.05 s
    EXPECT_NEAR(dumps[1]["time"]["realTime"].get<double>(), 1.5, 1e-5);
    EXPECT_NEAR(dumps[1]["time"]["time"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(dumps[1]["time"]["timeScale"], 0.5);
    // 0.26 / 0.05 is 5.2, and a part of a frame is played as a whole one: 30 + 6 = 36.
    EXPECT_EQ(dumps[2]["time"]["frame"], 36);  // 0.26 s takes a sixth frame
    EXPECT_NEAR(dumps[2]["time"]["time"].get<double>(), 1.0, 1e-5);
}

TEST(ScenarioRunner, CallsReachReflectedMethodsThroughDottedNames) {
    Runner r;
    auto* counter = r.world.CreateObject("Thing")->AddComponent<Counter>();
    ASSERT_EQ(r.Run(R"({"steps": [
        {"call": "Thing.Tools.Counter.Add", "arg": 3}, {"call": "Thing.Tools.Counter.Add", "arg": 4},
        {"call": "Thing.Tools.Counter.Say", "arg": "hello"}]})"),
              ScenarioRunner::kOk)
        << r.runner.Error();
    // 3 + 4: both calls reached the same component, in one run.
    EXPECT_EQ(counter->count, 7);
    EXPECT_EQ(counter->said, "hello");
}

TEST(ScenarioRunner, PrefsAndLogDumpsShowStoredKeysAndOnlyTheNewLines) {
    Runner r;
    // Log::Warning is given no world, so this one must be current for the line to land in its log.
    r.world.MakeCurrent();
    engine::Log::Warning("before the script");
    // No object "Thing" is made in this world, so the third step fails on purpose and the run ends
    // with the bad-script status.
    ASSERT_EQ(r.Run(R"({"steps": [
        {"prefs": {"HiScore": 1200, "Level": 3}}, {"dump": ["prefs", "log"]},
        {"call": "Thing.Tools.Counter.Reset"}, {"dump": ["log"]}]})"),
              ScenarioRunner::kBadScript);
    // The failed call logs nothing; the run stopped before the second dump.
    ASSERT_EQ(r.Dumps().size(), 1u);
    // Compares the whole object, so a stored key that the script did not set would fail here too.
    EXPECT_EQ(r.Dumps()[0]["prefs"], (engine::Json{{"HiScore", 1200}, {"Level", 3}}));
    EXPECT_EQ(r.Dumps()[0]["log"],
              (engine::Json::array({{{"level", "warning"}, {"text", "before the script"}}})));

    Runner again;
    again.world.MakeCurrent();
    engine::Log::Info("old");
    ASSERT_EQ(again.Run(R"({"steps": [{"dump": ["log"]}, {"dump": ["log", "save"]}]})"), ScenarioRunner::kOk);
    // The first dump also shows lines logged before the script began; the second, with nothing
    // logged in between, gives an empty list rather than leaving the section out.
    EXPECT_EQ(again.Dumps()[0]["log"].size(), 1u);
    EXPECT_EQ(again.Dumps()[1]["log"], engine::Json::array());
    // The section is there but null, as this world has nothing saved.
    EXPECT_TRUE(again.Dumps()[1]["save"].is_null());
}

// A name used once maps to its text, a shared name to a list of texts in the order the labels were
// made. An inactive label does not appear at all.
TEST(ScenarioRunner, TheUiDumpListsActiveLabelsByNameAndSharedNamesInOrder) {
    Runner r;
    auto label = [&](const std::string& name, const std::string& text) {
        auto* t = r.world.CreateObject(name)->AddComponent<engine::Text>();
        t->text = text;
        return t;
    };
    label("Score", "120");
    label("Caption", "first");
    label("Caption", "second");
    label("Hidden", "x")->Object().SetActive(false);
    ASSERT_EQ(r.Run(R"({"steps": [{"dump": ["ui", "menus"]}]})"), ScenarioRunner::kOk);
    const auto dump = r.Dumps().at(0);
    // Equality with the whole object is what proves that "Hidden" is absent.
    EXPECT_EQ(dump["ui"]["texts"], (engine::Json{{"Score", "120"}, {"Caption", {"first", "second"}}}));
    // With no menus in the world both lists are still present, and empty.
    EXPECT_EQ(dump["menus"],
              (engine::Json{{"stack", engine::Json::array()}, {"active", engine::Json::array()}}));
}
