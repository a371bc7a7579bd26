// The frame-loop contract: hook order, activation, destruction and Ref emptiness.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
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

namespace {

// An updater that can be left out of the update pass (SetUpdateIdle); in its update it notes
// itself and then idles or wakes the others its script gives for the frame.
struct Sleeper : Component {
    size_t id = 0;
    std::vector<size_t>* updated = nullptr;
    std::vector<Sleeper*>* all = nullptr;
    const std::vector<bool>* alive = nullptr;  // destroyed ones are left alone
    // Per frame of the test: (the other's index, idle) pairs to apply in this update.
    std::vector<std::vector<std::pair<size_t, bool>>> script;
    int frame = -1;  // no script before the test's first frame
    void OnUpdate() override {
        updated->push_back(id);
        if (frame < 0) return;
        for (auto [other, idle] : script[static_cast<size_t>(frame)])
            if ((*alive)[other]) (*all)[other]->Idle(idle);
    }
    void Idle(bool idle) { SetUpdateIdle(idle); }
    bool IsIdle() const { return UpdateIdle(); }
};

}  // namespace

// Updaters idled and woken from other updaters' updates (before and after their own turn) and
// between frames, with some destroyed: each frame updates exactly those a pass in creation order
// finds awake at their turn, as if the idle ones had stayed in the pass and done nothing.
TEST_F(FrameLoop, IdleUpdatersPutBackAreUpdatedExactlyWhenTheyWouldHaveBeen) {
    constexpr size_t kCount = 10;
    constexpr int kFrames = 120;
    std::mt19937 random(20);
    std::vector<size_t> updated;
    std::vector<Sleeper*> sleepers;
    std::vector<bool> idle(kCount, false), alive(kCount, true);
    for (size_t i = 0; i < kCount; ++i) {
        auto* s = world.CreateObject("s" + std::to_string(i))->AddComponent<Sleeper>();
        s->id = i;
        s->updated = &updated;
        s->all = &sleepers;
        s->alive = &alive;
        for (int f = 0; f < kFrames; ++f) {
            std::vector<std::pair<size_t, bool>> acts;
            while (random() % 3 == 0) acts.emplace_back(random() % kCount, random() % 2 == 0);
            s->script.push_back(acts);
        }
        sleepers.push_back(s);
    }
    world.Step(1 / 60.f);  // everyone starts (and updates once)
    for (int f = 0; f < kFrames; ++f) {
        // Between frames: one idled or woken; now and then one destroyed (never the first),
        const size_t k = random() % kCount, gone = random() % kCount;
        if (alive[k]) {
            idle[k] = random() % 2 == 0;
            sleepers[k]->Idle(idle[k]);
        }
        // which still updates in this frame: destruction takes effect at the frame's end.
        const bool destroying = f % 17 == 16 && gone != 0 && alive[gone];
        if (destroying) Destroy(&sleepers[gone]->Object());
        // The model: a pass in creation order, each script applied as its updater runs.
        std::vector<size_t> expected;
        for (size_t i = 0; i < kCount; ++i) {
            if (!alive[i] || idle[i]) continue;
            expected.push_back(i);
            for (auto [other, toIdle] : sleepers[i]->script[static_cast<size_t>(f)])
                if (alive[other]) idle[other] = toIdle;
        }
        for (size_t i = 0; i < kCount; ++i)
            if (alive[i]) sleepers[i]->frame = f;
        updated.clear();
        world.Step(1 / 60.f);
        ASSERT_EQ(updated, expected) << "frame " << f;
        if (destroying) alive[gone] = false;
        for (size_t i = 0; i < kCount; ++i) {
            if (!alive[i]) continue;
            EXPECT_EQ(sleepers[i]->IsIdle(), idle[i]) << "sleeper " << i;
        }
    }
}

// The cases of the pass put plainly: four updaters, some idled before the frame, scripts that
// idle and wake during it; the updates of that frame and of the next.
TEST_F(FrameLoop, IdleUpdatersWokenDuringThePassRunInItOnlyWhenTheirTurnIsStillToCome) {
    struct Case {
        const char* what;
        std::vector<size_t> idleBefore;
        std::vector<std::vector<std::pair<size_t, bool>>> scripts;  // per updater
        std::vector<size_t> frame, next;
    };
    const std::vector<Case> cases{
        {"woken by an older one", {1}, {{{1, false}}, {}, {}, {}}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"woken by a younger one", {1}, {{}, {}, {{1, false}}, {}}, {0, 2, 3}, {0, 1, 2, 3}},
        {"idled by an older one", {}, {{{2, true}}, {}, {}, {}}, {0, 1, 3}, {0, 1, 3}},
        {"idled by a younger one", {}, {{}, {}, {{1, true}}, {}}, {0, 1, 2, 3}, {0, 2, 3}},
        {"idling and waking itself", {2}, {{}, {{1, true}, {1, false}}, {}, {}}, {0, 1, 3}, {0, 1, 3}},
        {"idling itself, waking an older idle one",
         {0, 2},
         {{}, {{1, true}, {0, false}}, {}, {}},
         {1, 3},
         {0, 3}},
        {"woken twice, idled between",
         {3},
         {{{3, false}}, {{3, true}}, {{3, false}}, {}},
         {0, 1, 2, 3},
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        std::vector<size_t> updated;
        std::vector<Sleeper*> sleepers;
        std::vector<bool> alive(c.scripts.size(), true);
        for (size_t i = 0; i < c.scripts.size(); ++i) {
            auto* s = w.CreateObject("s" + std::to_string(i))->AddComponent<Sleeper>();
            s->id = i;
            s->updated = &updated;
            s->all = &sleepers;
            s->alive = &alive;
            s->script = {c.scripts[i], {}};
            sleepers.push_back(s);
        }
        w.Step(1 / 60.f);
        for (size_t i : c.idleBefore) sleepers[i]->Idle(true);
        for (Sleeper* s : sleepers) s->frame = 0;
        updated.clear();
        w.Step(1 / 60.f);
        EXPECT_EQ(updated, c.frame);
        for (Sleeper* s : sleepers) s->frame = 1;
        updated.clear();
        w.Step(1 / 60.f);
        EXPECT_EQ(updated, c.next);
    }
}
