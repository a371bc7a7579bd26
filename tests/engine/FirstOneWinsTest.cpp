// The "first one wins" record: the first copy becomes the instance, later copies destroy their own
// object while it lives (a copy's own destruction leaves the instance alone), the instance
// survives scene loads only with that option, and once it is gone the next copy wins.

#include "engine/core/FirstOneWins.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

/// Claims in OnCreate and notes whether it won; lets go in OnDestroy.
template <SceneLoads Loads>
struct Unique : Component {
    static inline FirstOneWins<Unique> record{Loads};
    bool won = false;
    Unique** seen = nullptr;  // where OnDestroy notes the instance after letting go
    void OnCreate() override { won = record.Claim(*this); }
    void OnDestroy() override {
        record.Release(*this);
        if (seen) *seen = record.Instance();
    }
};
struct Bystander : Component {};

using Staying = Unique<SceneLoads::Unload>;
using Surviving = Unique<SceneLoads::Survive>;

template <typename T>
class FirstOneWinsTest : public ::testing::Test {
  protected:
    FirstOneWinsTest() {
        tw.WriteAsset("build.json", R"({"scenes": ["A", "B"]})");
        tw.WriteAsset("scenes/A.json", R"({"objects": []})");
        tw.WriteAsset("scenes/B.json", R"({"objects": []})");
        EXPECT_TRUE(tw.LoadScene("A"));
    }
    TestWorld tw;
};

using Kinds = ::testing::Types<Staying, Surviving>;
TYPED_TEST_SUITE(FirstOneWinsTest, Kinds);

}  // namespace

TYPED_TEST(FirstOneWinsTest, LaterCopiesDestroyTheirWholeObjectAndLeaveTheInstance) {
    using T = TypeParam;
    T* first = this->tw.template Create<T>("first");
    SceneObject* copyObject = this->tw.CreateObject("copy");
    Ref<Bystander> bystander(copyObject->AddComponent<Bystander>());
    T* copy = copyObject->AddComponent<T>();
    EXPECT_TRUE(first->won);
    EXPECT_FALSE(copy->won);
    EXPECT_TRUE(T::record.Is(*first));
    EXPECT_FALSE(T::record.Is(*copy));  // on its way out until the end of the frame
    Ref<SceneObject> copyRef(copyObject);
    this->tw.Step();
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(bystander);
    EXPECT_EQ(T::record.Instance(), first);
    EXPECT_EQ(T::record.Get().Get(), first);
}

TYPED_TEST(FirstOneWinsTest, TheInstanceSurvivesASceneLoadOnlyWithThatOption) {
    using T = TypeParam;
    Ref<T> first(this->tw.template Create<T>("first"));
    ASSERT_TRUE(this->tw.LoadScene("B"));
    const bool survives = std::is_same_v<T, Surviving>;
    EXPECT_EQ(static_cast<bool>(first), survives);
    EXPECT_EQ(T::record.Instance() != nullptr, survives);
    EXPECT_EQ(first.Get() && first->Object().SurvivesLoads(), survives);
}

TYPED_TEST(FirstOneWinsTest, OnceTheInstanceIsGoneTheNextCopyWins) {
    using T = TypeParam;
    T* first = this->tw.template Create<T>("first");
    Ref<SceneObject> firstObject(&first->Object());
    Destroy(&first->Object());
    this->tw.Step();
    ASSERT_FALSE(firstObject);
    EXPECT_EQ(T::record.Instance(), nullptr);
    T* next = this->tw.template Create<T>("next");
    EXPECT_TRUE(next->won);
    EXPECT_EQ(T::record.Instance(), next);
}

TYPED_TEST(FirstOneWinsTest, ReleaseForgetsTheInstanceAtOnceAndACopyNever) {
    using T = TypeParam;
    T* first = this->tw.template Create<T>("first");
    T* copy = this->tw.template Create<T>("copy");
    T* seenByCopy = nullptr;
    T* seenByFirst = first;
    copy->seen = &seenByCopy;
    first->seen = &seenByFirst;
    this->tw.Step();
    EXPECT_EQ(seenByCopy, first);
    Destroy(&first->Object());
    this->tw.Step();
    EXPECT_EQ(seenByFirst, nullptr);
}
