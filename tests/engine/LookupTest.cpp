// Lookup by type stays true while components come and go (the per-type lists are rebuilt).

#include <gtest/gtest.h>

#include <random>

#include "engine/core/World.h"

using namespace engine;

namespace {
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Interface {
    virtual ~Interface() = default;
};
struct WithInterface : Other, Interface {};
struct Second : Derived {};
}  // namespace

TEST(LookupByType, FollowsAdditionsRemovalsAndActivation) {
    World world;
    EXPECT_EQ(world.FindObjectOfType<Base>(), nullptr);
    SceneObject* a = world.CreateObject("a");
    auto* base = a->AddComponent<Base>();
    EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{base}));
    SceneObject* b = world.CreateObject("b");
    auto* derived = b->AddComponent<Derived>();
    b->AddComponent<Other>();
    EXPECT_EQ(world.FindObjectsOfType<Base>(),
              (std::vector<Base*>{base, derived}));  // subclasses, creation order
    EXPECT_EQ(world.FindObjectOfType<Derived>(), derived);
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Base>(), derived);
    EXPECT_EQ(world.FindObjectsOfType<Base>(true).size(), 2u);
    Destroy(derived);
    EXPECT_EQ(world.FindObjectOfType<Base>(true), base);  // asked for: no longer found
    world.Step(1 / 60.f);
    EXPECT_EQ(world.FindObjectsOfType<Base>(true), (std::vector<Base*>{base}));
    Destroy(a);
    world.Step(1 / 60.f);
    EXPECT_TRUE(world.FindObjectsOfType<Base>(true).empty());
    EXPECT_NE(world.FindObjectOfType<Other>(), nullptr);
    auto* again = world.CreateObject("c")->AddComponent<Derived>();
    EXPECT_EQ(world.FindObjectOfType<Base>(), again);
}

// Each kind of component's answer to "is it a T" is asked of the C++ type once per world and then
// read from a table: asked again, in another order and in a fresh world, the answers stay those
// of the types (subclasses, a second base that is not a component, the first match in order).
TEST(LookupByType, RememberedAnswersStayThoseOfTheTypes) {
    for (int round = 0; round < 2; ++round) {
        World world;
        SceneObject* o = world.CreateObject("o");
        auto* other = o->AddComponent<Other>();
        auto* with = o->AddComponent<WithInterface>();
        auto* second = o->AddComponent<Second>();
        auto* base = o->AddComponent<Base>();
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(o->GetComponent<Base>(), second);  // the first that is one, in order
            EXPECT_EQ(o->GetComponent<Derived>(), second);
            EXPECT_EQ(o->GetComponent<Other>(), other);
            EXPECT_EQ(o->GetComponent<Interface>(), static_cast<Interface*>(with));
            EXPECT_EQ(o->GetComponents<Base>(), (std::vector<Base*>{second, base}));
            EXPECT_EQ(o->GetComponents<Other>(), (std::vector<Other*>{other, with}));
            EXPECT_EQ(o->GetComponent<const WithInterface>(), with);
            EXPECT_EQ(world.FindObjectsOfType<Interface>(), (std::vector<Interface*>{with}));
            EXPECT_EQ(o->GetComponent<Component>(), other);
        }
        Destroy(second);
        EXPECT_EQ(o->GetComponent<Base>(), base);
        world.Step(1 / 60.f);
        EXPECT_EQ(world.FindObjectsOfType<Derived>(), std::vector<Derived*>{});
        // A template's components answer the same.
        SceneObject* t = world.CreateTemplateObject("t");
        auto* inTemplate = t->AddComponent<Second>();
        EXPECT_EQ(t->GetComponent<Base>(), inTemplate);
        EXPECT_EQ(t->GetComponent<Other>(), nullptr);
    }
}

// The lists kept per type follow any mix of additions and removals (of components and whole
// objects, within a frame and across frames): each answer equals a plain scan of every component.
TEST(LookupByType, KeptListsEqualAPlainScanThroughRandomAdditionsAndRemovals) {
    World world;
    std::mt19937 rng(7);
    std::vector<SceneObject*> objects;
    // Components of an object whose destruction is pending are still found by the lookup until
    // the frame ends; both sides leave them out.
    auto found = [&]<typename T>() {
        std::vector<T*> out;
        for (T* t : world.FindObjectsOfType<T>())
            if (!t->DestroyRequested()) out.push_back(t);
        return out;
    };
    auto scan = [&]<typename T>() {
        std::vector<T*> out;
        for (Component* c : world.AllComponents())
            if (c && !c->DestroyRequested() && c->Object().ActiveInHierarchy())
                if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    };
    for (int step = 0; step < 600; ++step) {
        const int what = static_cast<int>(rng() % 6);
        if (what <= 2 || objects.empty()) {
            SceneObject* o = world.CreateObject("o");
            if (what == 0) o->AddComponent<Base>();
            if (what == 1) o->AddComponent<Derived>();
            if (what != 0) o->AddComponent<Other>();
            objects.push_back(o);
        } else {
            const size_t i = rng() % objects.size();
            if (what == 3 && !objects[i]->Components().empty()) {
                Destroy(static_cast<Component*>(objects[i]->Components().back().get()));
            } else {
                Destroy(objects[i]);
                objects.erase(objects.begin() + static_cast<long>(i));
            }
        }
        if (rng() % 4 == 0) world.Step(1 / 60.f);
        if (rng() % 3 == 0) {
            ASSERT_EQ(found.operator()<Base>(), scan.operator()<Base>()) << "step " << step;
            ASSERT_EQ(found.operator()<Derived>(), scan.operator()<Derived>()) << "step " << step;
            ASSERT_EQ(found.operator()<Other>(), scan.operator()<Other>()) << "step " << step;
        }
    }
}
