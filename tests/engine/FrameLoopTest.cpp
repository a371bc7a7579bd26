// The frame-loop contract: hook order, activation, destruction and Ref emptiness.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassField.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string name = "") : id(std::move(name)) {}
    void Note(const char* what) {
        if (g_trace) g_trace->push_back(id + "." + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

struct Companion : Component {};
struct Needy : Component {
    using Requires = RequiredComponents<Companion>;
};

struct Thrower : Component {
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    World world;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(FrameLoop, HooksRunInCreationOrderAtTheirMoments) {
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Tracer>("a");
    o->AddComponent<Tracer>("b");
    EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    trace.clear();
    world.Step(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
    trace.clear();
    world.Step(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.update", "b.update"}));
}

TEST_F(FrameLoop, InactiveObjectsWaitForActivationAndDeactivationDisables) {
    SceneObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    SceneObject* child = world.CreateObject("child", parent);
    child->AddComponent<Tracer>("c");
    world.Step(1 / 60.f);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.create", "c.enable"}));
    world.Step(1 / 60.f);
    parent->SetActive(false);
    EXPECT_EQ(trace.back(), "c.disable");
    trace.clear();
    world.Step(1 / 60.f);
    EXPECT_TRUE(trace.empty());  // no update while inactive
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.enable"}));  // created once only
}

TEST_F(FrameLoop, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject* o = world.CreateObject("o");
    auto* t = o->AddComponent<Tracer>("t");
    Ref<SceneObject> objectRef(o);
    Ref<Tracer> componentRef(t);
    world.Step(1 / 60.f);
    Destroy(o);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    EXPECT_TRUE(componentRef);
    world.Step(1 / 60.f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(trace.back(), "t.destroy");
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Destroying a few at a time, at the front, middle and end, frame after frame: the rest keep
// updating in their order and each one destroyed stops (the lists close their gaps each frame).
TEST_F(FrameLoop, UpdatesGoOnInOrderAsObjectsAreDestroyedFrameAfterFrame) {
    std::vector<SceneObject*> objects;
    std::vector<std::string> alive;
    for (int i = 0; i < 8; ++i) {
        alive.push_back(std::to_string(i));
        objects.push_back(world.CreateObject(alive.back()));
        objects.back()->AddComponent<Tracer>(alive.back());
    }
    world.Step(1 / 60.f);
    const std::vector<std::vector<int>> waves{{3, 5}, {0}, {7, 1}, {4}, {2, 6}};
    for (const auto& wave : waves) {
        for (int i : wave) {
            Destroy(objects[static_cast<size_t>(i)]);
            std::erase(alive, std::to_string(i));
        }
        world.Step(1 / 60.f);
        trace.clear();
        world.Step(1 / 60.f);
        std::vector<std::string> expected;
        for (const auto& id : alive) expected.push_back(id + ".update");
        EXPECT_EQ(trace, expected);
    }
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(FrameLoop, DelayedDestroyCountsScaledSeconds) {
    SceneObject* o = world.CreateObject("o");
    Ref<SceneObject> ref(o);
    Destroy(o, 0.5f);
    world.StepFrames(29, 1 / 60.f);
    EXPECT_TRUE(ref);
    world.Step(1 / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(FrameLoop, DestroyingAParentDestroysItsChildren) {
    SceneObject* p = world.CreateObject("p");
    SceneObject* c = world.CreateObject("c", p);
    Ref<SceneObject> child(c);
    Destroy(p);
    world.Step(1 / 60.f);
    EXPECT_FALSE(child);
}

TEST_F(FrameLoop, RequiredCompanionsAreAddedFirst) {
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Needy>();
    ASSERT_EQ(o->Components().size(), 2u);
    EXPECT_NE(o->GetComponent<Companion>(), nullptr);
    o->AddComponent<Needy>();  // the companion is not doubled
    EXPECT_EQ(o->GetComponents<Companion>().size(), 1u);
}

TEST_F(FrameLoop, LookupFindsSubclassesAndSkipsInactive) {
    struct Base : Component {};
    struct Derived : Base {};
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Derived>();
    a->SetTag("Player");
    EXPECT_NE(world.FindObjectOfType<Base>(), nullptr);
    EXPECT_EQ(world.FindObject("a"), a);
    EXPECT_EQ(world.FindWithTag("Player"), a);
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Base>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Base>(true), nullptr);
    EXPECT_EQ(world.FindObject("a"), nullptr);
}

TEST_F(FrameLoop, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    SceneObject* o = world.CreateObject("Bad");
    auto* bad = o->AddComponent<Thrower>();
    o->AddComponent<Tracer>("after");
    world.Logs().SetEcho(false);
    world.StepFrames(2, 1 / 60.f);
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "after.update"), 2);
    ASSERT_FALSE(world.Logs().Lines().empty());
    const auto& line = world.Logs().Lines().front();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("'Bad'"), std::string::npos);
    EXPECT_NE(line.text.find("Thrower"), std::string::npos);
    EXPECT_NE(line.text.find("boom"), std::string::npos);
}

TEST_F(FrameLoop, ClassFieldsStartFreshInEveryWorld) {
    static ClassField<int> counter(1);
    counter = 5;
    EXPECT_EQ(counter.Get(), 5);
    {
        World other;
        EXPECT_EQ(counter.Get(), 1);
        counter = 9;
    }
    world.MakeCurrent();
    EXPECT_EQ(counter.Get(), 5);
}

TEST_F(FrameLoop, FrameTimeIsCappedAndScaled) {
    world.GetClock().timeScale = 0.5f;
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(world.GetClock().unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(world.GetClock().deltaTime, 0.05f);
    EXPECT_EQ(world.GetClock().frameCount, 1);
}
