// Faults in one component stay in it: in a running scene loaded from a scene file, an exception
// escaping any hook, routine, delayed call or scene call is logged with the component's type and
// object name, and the rest of the frame and the following frames go on for everything else.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

/// Throws from the one moment it is told to.
struct Faulty : Component {
    std::string where;
    void Fail(const char* moment) {
        if (where == moment) throw std::runtime_error(std::string("broke in ") + moment);
    }
    void OnCreate() override { Fail("OnCreate"); }
    void OnEnable() override { Fail("OnEnable"); }
    void OnStart() override {
        if (where == "routine") StartRoutine(BreaksLater());
        if (where == "first routine step") StartRoutine(BreaksAtOnce());
        if (where == "invoke") Invoke("Explode", 0.02f);
        if (where == "delayed call") InvokeLater([] { throw 42; }, 0.02f);  // not even a std::exception
        Fail("OnStart");
    }
    void OnUpdate() override { Fail("OnUpdate"); }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
    void Explode() { throw std::runtime_error("broke in Explode"); }
    void Reflect(Reflector& r) override {
        r.Field("where", where);
        r.Method("Explode", &Faulty::Explode);
    }
    Routine BreaksLater() {
        co_await NextFrame{};
        throw std::runtime_error("broke in a routine");
    }
    Routine BreaksAtOnce() {
        throw std::runtime_error("broke in a routine's first step");
        co_return;
    }
};

/// Counts its frames and runs a scene event (a button's calls) in its second frame.
struct Healthy : Component {
    int updates = 0;
    int noted = 0;
    Event onSecondFrame;
    void OnUpdate() override {
        if (++updates == 2) onSecondFrame.Invoke();
    }
    void Note() { ++noted; }
    void Reflect(Reflector& r) override {
        r.Field("onSecondFrame", onSecondFrame);
        r.Method("Note", &Healthy::Note);
    }
};

}  // namespace

TEST(ContainedFaults, AnExceptionAnywhereIsLoggedWithTypeAndObjectAndPlayGoesOn) {
    struct Case {
        const char* where;
        const char* logged;  // the moment named in the error line
    } cases[] = {
        {"OnCreate", "OnCreate"},
        {"OnEnable", "OnEnable"},
        {"OnStart", "OnStart"},
        {"OnUpdate", "OnUpdate"},
        {"OnDisable", "OnDisable"},
        {"OnDestroy", "OnDestroy"},
        {"routine", "Routine of Faulty on 'Bad' failed: broke in a routine"},
        {"first routine step", "broke in a routine's first step"},
        {"invoke", "Explode"},
        {"delayed call", "a delayed call"},
        {"scene call", "failed in Explode: broke in Explode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        test::TestWorld tw;
        World& world = tw;
        world.Types().Add<Faulty>("Faulty");
        world.Types().Add<Healthy>("Healthy");
        // A button's calls: the failing one first, then one that must still run.
        const std::string calls = std::string(c.where) == "scene call"
                                      ? R"([{"component": "Faulty", "method": "Explode"},
                                           {"object": "After", "method": "Note"}])"
                                      : "[]";
        ASSERT_TRUE(tw.LoadSceneText("Faults", R"({"objects": [
            {"name": "Before", "components": [{"type": "Healthy", "fields": {"onSecondFrame": )" +
                                                   calls + R"(}}]},
            {"name": "Bad", "components": [{"type": "Faulty", "fields": {"where": ")" +
                                                   c.where + R"("}}]},
            {"name": "After", "components": [{"type": "Healthy"}]}]})"))
            << tw.LogDump();
        auto* before = world.FindObject("Before")->GetComponent<Healthy>();
        auto* after = world.FindObject("After")->GetComponent<Healthy>();
        SceneObject* bad = world.FindObject("Bad");
        const int64_t loadFrames = world.GetClock().frameCount;

        for (int frame = 1; frame <= 6; ++frame) {
            if (frame == 4) bad->SetActive(false);
            if (frame == 5) Destroy(bad);
            tw.Step();
        }

        EXPECT_EQ(before->updates, 6);
        EXPECT_EQ(after->updates, 6);
        EXPECT_EQ(world.GetClock().frameCount, loadFrames + 6);
        if (std::string(c.where) == "scene call") {
            EXPECT_EQ(after->noted, 1);
        }
        int errors = 0;
        bool named = false;
        for (const auto& line : world.Logs().Lines()) {
            if (line.level != LogLevel::Error) continue;
            ++errors;
            named = named || (line.text.find("Faulty on 'Bad'") != std::string::npos &&
                              line.text.find(c.logged) != std::string::npos);
        }
        EXPECT_TRUE(named) << "no error line naming Faulty on 'Bad' and " << c.logged;
        // One line per fault; only a fault in every frame gives one line a frame.
        if (std::string(c.where) == "OnUpdate") {
            EXPECT_EQ(errors, 3);  // frames 1 to 3, then the object is inactive
        } else {
            EXPECT_EQ(errors, 1);
        }
    }
}
