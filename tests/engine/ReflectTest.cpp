// Reflection: one field list drives loading, cloning with remapping, dumps and invocation.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {

// Loads, dumps, copies and invokes one component, Holder, whose Reflect lists fields of many
// kinds, and then reads its plain members to see what arrived. The Reflection fixture registers
// Holder by name before each test, in a World of that test's own. NullContext finds no object,
// template or asset, so a reference by id fails to load under it. Dark is second in the list but
// has the value 5, so position and value cannot be mixed up unnoticed.
enum class Shade { Light, Dark = 5 };
ENGINE_ENUM(Shade, Light, Dark)

struct Spot {
    int x = 0;
    std::string label;
    // Not virtual, unlike a component's: Spot is a plain struct, reflected as an element of
    // Holder's `spots`.
    void Reflect(Reflector& r) {
        r.Field("x", x);
        r.Field("label", label);
    }
};

struct Holder : Component {
    // Starts at 1, which the invocation test counts on: one Bump makes it 2.
    int count = 1;
    float speed = 0.5f;
    Shade shade = Shade::Light;
    std::vector<int> list;
    std::vector<Spot> spots;
    Ref<SceneObject> child;
    Ref<Holder> self;
    Ref<SceneObject> outside;
    Event changed;
    int privateState = 0;  // not reflected: starts from its default in copies
    std::string lastArg;

    void Reflect(Reflector& r) override {
        r.Field("count", count);
        r.Field("speed", speed);
        r.Field("shade", shade);
        r.Field("list", list);
        r.Field("spots", spots);
        r.Field("child", child);
        r.Field("self", self);
        r.Field("outside", outside);
        r.Field("changed", changed);
        // The two methods differ in signature: Bump takes nothing, while Name takes a string and
        // keeps it in `lastArg`.
        r.Method("Bump", &Holder::Bump);
        r.Method("Name", &Holder::Name);
    }
    void Bump() { ++count; }
    void Name(std::string s) { lastArg = s; }
};

// Answers null to every lookup. Plain values load without it, while {"id": 4} ends in "no object
// with id 4".
struct NullContext : LoadContext {
    SceneObject* ObjectById(int64_t) override { return nullptr; }
    SceneObject* Template(const std::string&) override { return nullptr; }
    std::shared_ptr<Asset> FindAsset(std::type_index, const std::string&) override { return nullptr; }
};

class Reflection : public ::testing::Test {
  protected:
    void SetUp() override { world.Types().Add<Holder>("Holder"); }
    World world;
};

}  // namespace

TEST_F(Reflection, LoadsFieldsByNameWithEnumsByNameOrNumber) {
    SceneObject* o = world.CreateObject("o");
    auto* h = o->AddComponent<Holder>();
    NullContext ctx;
    // `speed` is written as the integer 2 and still loads into a float.
    LoadFields(*h, Json::parse(R"({"count": 7, "speed": 2, "shade": "Dark", "list": [1, 2],
                                   "spots": [{"x": 3, "label": "a"}]})"),
               ctx);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2);
    EXPECT_EQ(h->shade, Shade::Dark);
    EXPECT_EQ(h->list, (std::vector<int>{1, 2}));
    ASSERT_EQ(h->spots.size(), 1u);
    EXPECT_EQ(h->spots[0].label, "a");
    // Only `shade` is given, this time by number: 0 is Light. The dump below gives the name back,
    // not the number.
    LoadFields(*h, Json::parse(R"({"shade": 0})"), ctx);
    EXPECT_EQ(h->shade, Shade::Light);
    EXPECT_EQ(DumpFields(*h)["shade"], "Light");
}

TEST_F(Reflection, BadFieldsNameTheFieldInTheMessage) {
    SceneObject* o = world.CreateObject("o");
    auto* h = o->AddComponent<Holder>();
    NullContext ctx;
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"nope": 1})", "unknown field 'nope'"},
        {R"({"count": "x"})", "field 'count': expected an integer"},
        {R"({"shade": "Purple"})", "unknown value 'Purple'"},
        {R"({"spots": [{"x": 1, "bad": 2}]})", "unknown field 'bad'"},
        {R"({"child": {"id": 4}})", "field 'child': no object with id 4"},
    };
    // The cases share one Holder; what an earlier case may have set does not matter, as only the
    // message is checked.
    for (const auto& c : cases) {
        try {
            LoadFields(*h, Json::parse(c.json), ctx);
            // Reached only when the load did not throw, which fails the case.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(Reflection, EachKeySetsTheFieldOfExactlyItsNameAndARepeatedNameTheLastOne) {
    // Names that begin alike or have the same length, and a subclass that names a field again.
    struct Base : Component {
        // "size" begins "sizeDelta" and is as long as "step", so neither a matching start nor a
        // matching length is enough to pick a field.
        int size = 0, sizeDelta = 0, step = 0, dup = 0;
        void Reflect(Reflector& r) override {
            r.Field("size", size);
            r.Field("sizeDelta", sizeDelta);
            r.Field("step", step);
            r.Field("dup", dup);
        }
    };
    struct Derived : Base {
        int dupAgain = 0;
        void Reflect(Reflector& r) override {
            // The base's fields come first, so "dup" is named twice and the later naming,
            // `dupAgain`, takes the value: 4 goes there and `dup` stays 0.
            Base::Reflect(r);
            r.Field("dup", dupAgain);
        }
    };
    SceneObject* o = world.CreateObject("o");
    auto* d = o->AddComponent<Derived>();
    NullContext ctx;
    // The keys stand in another order than in Reflect; the result must not depend on it.
    LoadFields(*d, Json::parse(R"({"sizeDelta": 2, "step": 3, "size": 1, "dup": 4})"), ctx);
    EXPECT_EQ(d->size, 1);
    EXPECT_EQ(d->sizeDelta, 2);
    EXPECT_EQ(d->step, 3);
    EXPECT_EQ(d->dup, 0);
    EXPECT_EQ(d->dupAgain, 4);
    // Near misses: one letter short of "size", between "size" and "sizeDelta", one letter past
    // "sizeDelta", and empty.
    for (const char* unknown : {R"({"siz": 1})", R"({"sizeD": 1})", R"({"sizeDeltas": 1})", R"({"": 1})"})
        EXPECT_THROW(LoadFields(*d, Json::parse(unknown), ctx), LoadError) << unknown;
}

TEST_F(Reflection, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    SceneObject* elsewhere = world.CreateObject("elsewhere");
    SceneObject* tpl = world.CreateTemplateObject("Tpl");
    SceneObject* tplChild = world.CreateTemplateObject("Child", tpl);
    tplChild->SetLocalPosition({0, 2, 0});
    auto* h = tpl->AddComponent<Holder>();
    h->count = 9;
    // `child` and `self` point inside the template's tree and must follow the copy; `outside`
    // points elsewhere and must stay as it is.
    h->child = Ref<SceneObject>(tplChild);
    h->self = Ref<Holder>(h);
    h->outside = Ref<SceneObject>(elsewhere);
    h->privateState = 42;
    h->spots = {{1, "one"}};

    SceneObject* copy = Instantiate(*tpl, Vec3{3, 4, 0});
    auto* c = copy->GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 9);
    EXPECT_EQ(c->privateState, 0);
    EXPECT_EQ(c->spots[0].label, "one");
    ASSERT_TRUE(c->child);
    EXPECT_NE(c->child.Get(), tplChild);
    EXPECT_EQ(c->child->Parent(), copy);
    EXPECT_EQ(c->self.Get(), c);
    EXPECT_EQ(c->outside.Get(), elsewhere);
    EXPECT_EQ(copy->Position(), (Vec3{3, 4, 0}));
    // The child keeps its local offset under the copy: (3, 4, 0) plus (0, 2, 0) is (3, 6, 0).
    EXPECT_EQ(c->child->Position(), (Vec3{3, 6, 0}));
    EXPECT_TRUE(c->Created());
    EXPECT_FALSE(h->Created());  // templates never start
    // Two Holders exist by now; the lookup passes over the template's.
    EXPECT_EQ(world.FindObjectOfType<Holder>(), c);
}

TEST_F(Reflection, MethodsAndEventsInvokeByName) {
    SceneObject* o = world.CreateObject("target");
    auto* h = o->AddComponent<Holder>();
    EXPECT_TRUE(InvokeMethod(*h, "Bump"));
    EXPECT_EQ(h->count, 2);

    Event e;
    // The three calls reach the same Holder in three ways: by reference, by component type name
    // and by object name.
    e.calls.push_back({Ref<SceneObject>(o), "", "", "Bump", {}});
    e.calls.push_back({{}, "Holder", "", "Name", std::string("fixed")});
    e.calls.push_back({{}, "", "target", "Name", {}});
    int callbacks = 0;
    e.AddListener([&] { ++callbacks; });
    e.Invoke(std::string("value"));
    // Bumped once directly and once by the event: 1, 2, 3.
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->lastArg, "value");  // the last call had no fixed argument
    EXPECT_EQ(callbacks, 1);

    h->Invoke("Bump", 0.1f);
    // 0.1 s is six frames of 1/60 s; the seventh leaves room for rounding.
    world.StepFrames(7, 1 / 60.f);
    EXPECT_EQ(h->count, 4);
}
