// Scene singletons: one record per class, the absent rule, lookup and creation.

#include "game/Singleton.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Small component classes, each tied to Singleton by its own name, try out who gets recorded as
// the instance and who gives way. Each test makes its own World, then adds components or calls
// Instance(), which creates an instance if none is recorded and the class can be created. The goal
// classes share the record of their abstract base, and Asker keeps what a lookup returns during
// its OnCreate.
struct Counter : Singleton<Counter> {
    int value = 0;
};
struct Other : Singleton<Other> {};
struct AbstractGoal : Singleton<AbstractGoal> {
    virtual bool Done() = 0;
};
struct ConcreteGoal : AbstractGoal {
    bool Done() override { return true; }
};
struct OtherGoal : AbstractGoal {
    bool Done() override { return false; }
};
struct Asker : Component {
    Counter* seen = nullptr;
    void OnCreate() override { seen = Counter::Instance(); }
};
}  // namespace

TEST(Singleton, TheFirstInstanceStaysAndASecondDestroysItsObject) {
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    auto* first = a->AddComponent<Counter>();
    b->AddComponent<Other>();
    b->AddComponent<Counter>();  // destroys b, Other and all
    // Taken before the step, because a Ref can be tested after its object is gone and the raw
    // pointer cannot.
    Ref<SceneObject> bRef(b);
    world.Step(1 / 60.f);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(Counter::Instance(), first);
}

TEST(Singleton, ALookupCreatesAnObjectNamedAfterTheClassOnce) {
    World world;
    Counter* made = Counter::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "Counter");
    EXPECT_EQ(Counter::Instance(), made);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Singleton, ADestroyedInstanceIsAbsentAndTheNextSceneRecordsItsOwn) {
    World world;
    SceneObject* old = world.CreateObject("old");
    old->AddComponent<Counter>()->value = 1;
    world.DestroySceneObjects();
    // Recorded() only reads the record; Instance() would create a new Counter here and hide the
    // absence.
    EXPECT_EQ(Counter::Recorded(), nullptr);
    SceneObject* fresh = world.CreateObject("fresh");
    auto* c = fresh->AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), c);
}

TEST(Singleton, AbstractBasesShareOneRecordAndAreNeverCreated) {
    World world;
    EXPECT_EQ(AbstractGoal::Instance(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
    SceneObject* o = world.CreateObject("goals");
    auto* first = o->AddComponent<ConcreteGoal>();
    SceneObject* p = world.CreateObject("more");
    // A different class from the first goal, yet it gives way, because both inherit the one record
    // of AbstractGoal.
    p->AddComponent<OtherGoal>();
    Ref<SceneObject> pRef(p);
    world.Step(1 / 60.f);
    EXPECT_FALSE(pRef);
    EXPECT_EQ(AbstractGoal::Instance(), first);
}

TEST(Singleton, ALookupNeverRecordsAComponentBeforeItsOnCreate) {
    World world;
    world.BeginBatch();  // as a scene load: every component exists before any OnCreate runs
    SceneObject* o = world.CreateObject("loaded");
    auto* asker = o->AddComponent<Asker>();
    // Added after the asker, so it already exists but has not had its OnCreate when the asker
    // looks for a Counter.
    SceneObject* p = world.CreateObject("pending");
    auto* pending = p->AddComponent<Counter>();
    world.EndBatch();
    EXPECT_NE(asker->seen, pending);  // recording it would have made it destroy itself
    EXPECT_EQ(Counter::Instance(), asker->seen);
}
