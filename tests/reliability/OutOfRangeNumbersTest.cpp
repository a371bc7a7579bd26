// Numbers past the range of the field or argument they are meant for (from a scene file, a
// script or a slider) are refused with a message or saturate; they never wrap around, become
// infinite or convert with undefined behaviour.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace {

struct Target : Component {
    int lastInt = 0;
    float lastFloat = 0;
    void TakeInt(int v) { lastInt = v; }
    void TakeFloat(float v) { lastFloat = v; }
    void Reflect(Reflector& r) override {
        r.Method("TakeInt", &Target::TakeInt);
        r.Method("TakeFloat", &Target::TakeFloat);
    }
};

struct NoRefs : LoadContext {
    SceneObject* ObjectById(int64_t) override { return nullptr; }
    SceneObject* Template(const std::string&) override { return nullptr; }
    std::shared_ptr<Asset> FindAsset(std::type_index, const std::string&) override { return nullptr; }
};

}  // namespace

TEST(OutOfRangeNumbers, MethodArgumentsSaturate) {
    World world;
    auto* t = world.CreateObject("T")->AddComponent<Target>();
    struct Case {
        Arg arg;
        int asInt;
        float asFloat;
    } cases[] = {
        {Arg(1e30f), INT_MAX, 1e30f},
        {Arg(-1e30f), INT_MIN, -1e30f},
        {Arg(std::string("1e300")), INT_MAX, FLT_MAX},
        {Arg(std::string("-1e300")), INT_MIN, -FLT_MAX},
        {Arg(std::string("nan")), 0, 0},
        {Arg(std::string("1e999")), 0, 0},  // not a double at all
        {Arg(2.9f), 2, 2.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ArgToString(c.arg));
        InvokeMethod(*t, "TakeInt", c.arg);
        InvokeMethod(*t, "TakeFloat", c.arg);
        EXPECT_EQ(t->lastInt, c.asInt);
        if (std::string(ArgToString(c.arg)) == "nan") {
            EXPECT_EQ(t->lastFloat, 0);
        } else {
            EXPECT_EQ(t->lastFloat, c.asFloat);
        }
    }
}

TEST(OutOfRangeNumbers, FileValuesAreRefusedOrKeptWhole) {
    World world;
    NoRefs ctx;
    float f = 1;
    EXPECT_THROW(detail::LoadFloat(f, Json::parse("1e39"), ctx), LoadError);
    EXPECT_EQ(f, 1);
    detail::LoadFloat(f, Json::parse("3.4028235e38"), ctx);  // the largest float reads back
    EXPECT_EQ(f, FLT_MAX);

    // A scene call's argument: an integer too large for an int stays a number, not a wrapped int.
    Event e;
    detail::LoadEvent(e, Json::parse(R"([{"object": "T", "method": "TakeFloat", "arg": 4294967297}])"), ctx);
    ASSERT_TRUE(std::holds_alternative<float>(e.calls[0].arg));
    EXPECT_EQ(std::get<float>(e.calls[0].arg), 4294967297.0f);
    try {
        detail::LoadEvent(e, Json::parse(R"([{"object": "T", "method": "TakeFloat", "arg": 1e39}])"), ctx);
        ADD_FAILURE() << "an argument past the float range loaded";
    } catch (const LoadError& error) {
        EXPECT_NE(std::string(error.what()).find("'arg'"), std::string::npos) << error.what();
    }
}
