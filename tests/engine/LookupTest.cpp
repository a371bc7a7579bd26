// Lookup by type stays true while components come and go (the per-type lists are rebuilt).

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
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
