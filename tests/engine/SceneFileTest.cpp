// Scene, template and data files: the two-pass load, cloning with remapping, refused files.

#include <gtest/gtest.h>

#include "engine/reflect/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

// Writes small JSON files into a TestWorld's assets, loads them, and checks the objects,
// references and log lines that come out. Probe takes the field values under test and reports each
// OnCreate through this pointer, which the SceneFiles fixture aims at its own `created` vector
// while a test runs. The fixture registers the component and data types and adds the sprite "Dot"
// before anything is loaded, because the files refer to them by name. One test runs outside the
// fixture, with worlds of its own, and there the pointer stays null.
std::vector<std::string>* g_created = nullptr;

// Files may give the name or the number; Angry is 1, which the scene below uses for the object
// "Last".
enum class Mood { Calm, Angry };
ENGINE_ENUM(Mood, Calm, Angry)

/// Records its OnCreate, what it could find then, and holds one field of each common kind.
struct Probe : Component {
    int value = 0;
    float speed = 1;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    Ref<SceneObject> prefab;
    std::vector<Ref<SceneObject>> list;
    AssetRef<Sprite> sprite;
    Event onPoke;
    // This and `pokes` are left out of Reflect, so a file cannot set them: they show only what
    // happened at run time.
    bool sawTarget = false;  // private state
    int pokes = 0;

    void Reflect(Reflector& r) override {
        r.Field("value", value);
        r.Field("speed", speed);
        r.Field("mood", mood);
        r.Field("target", target);
        r.Field("peer", peer);
        r.Field("prefab", prefab);
        r.Field("list", list);
        r.Field("sprite", sprite);
        r.Field("onPoke", onPoke);
        r.Method("Poke", &Probe::Poke);
    }
    void OnCreate() override {
        // Null outside the SceneFiles fixture, where Probes are created too, so it has to be
        // tested first.
        if (g_created) g_created->push_back(Object().Name());
        // True only if the reference is set, the object already has its Probe and the world can
        // find it by name. Without a target it stays false.
        sawTarget = target && target->GetComponent<Probe>() && GetWorld().FindObject(target->Name());
    }
    void Poke() { ++pokes; }
};

struct Mission {
    std::string scene;
    int stars = 0;
    void Reflect(Reflector& r) {
        r.Field("scene", scene);
        r.Field("stars", stars);
    }
};
// A data file's contents: plain structs in a list, and an object reference, which the test's file
// fills with a template.
struct MissionList : Asset {
    std::vector<Mission> missions;
    Ref<SceneObject> icon;
    void Reflect(Reflector& r) {
        r.Field("missions", missions);
        r.Field("icon", icon);
    }
};
// Registered as "Test.Menu": files use the name given at registration, not the struct's.
struct Menu : Component {
    AssetRef<MissionList> missions;
    void Reflect(Reflector& r) override { r.Field("missions", missions); }
};

class SceneFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        tw->Types().Add<Probe>("Probe");
        tw->Types().Add<Menu>("Test.Menu");
        tw->Types().AddData<MissionList>("MissionList");
        auto sprite = std::make_shared<Sprite>();
        // Files find the sprite by this name, as in "sprite": "Dot".
        sprite->name = "Dot";
        tw->GetAssets().Add(sprite);
        g_created = &created;
    }
    // `created` goes away with the fixture, so the pointer must be cleared, or a Probe made in a
    // later test would write to a dead vector.
    void TearDown() override { g_created = nullptr; }
    SceneLoader& Loader() { return SceneLoader::Of(tw); }
    TestWorld tw;
    std::vector<std::string> created;
};

// Its references run in three directions: the root to a child that is listed after it (id 2), the
// root to its own Probe (id 1), and the child back up to the root.
const char* kGlowTemplate = R"({"objects": [
    {"name": "Glow", "components": [{"type": "Probe", "fields": {"value": 7, "target": {"id": 2}, "peer": {"id": 1}}}],
     "id": 1,
     "children": [{"id": 2, "name": "Halo", "position": [0, 1],
                   "components": [{"type": "Probe", "fields": {"target": {"id": 1}}}]}]}
]})";

}  // namespace

TEST_F(SceneFiles, ALoadMakesEverythingThenSetsFieldsThenRunsOnCreateInFileOrder) {
    tw.WriteAsset("templates/Glow.json", kGlowTemplate);
    // The data file needs a template in turn, so loading the scene reaches Glow both through this
    // file and directly.
    tw.WriteAsset("data/Missions.json", R"({"type": "MissionList", "fields": {
        "missions": [{"scene": "Level1", "stars": 3}], "icon": {"template": "Glow"}}})");
    // First points ahead to id 3, once as {"id": 3} and once as the bare number 3. Object 4 stands
    // at the top level, but Flat claims it as a child by number.
    tw.WriteAsset("scenes/Play.json", R"({"objects": [
        {"id": 1, "name": "First", "tag": "Player", "position": [1, 2, 3],
         "components": [{"type": "Probe", "fields": {
             "value": 4, "speed": 2.5, "mood": "Angry", "target": {"id": 3}, "peer": 3,
             "prefab": {"template": "Glow"}, "list": [{"id": 2}, null], "sprite": "Dot",
             "onPoke": [{"target": {"id": 3}, "method": "Poke"}]}}],
         "children": [
            {"id": 2, "name": "Child", "position": [0, 1], "active": false, "components": [{"type": "Probe"}]}
         ]},
        {"id": 3, "name": "Last", "components": [{"type": "Probe", "enabled": false, "fields": {"mood": 1}},
                                                 {"type": "Test.Menu", "fields": {"missions": "Missions"}}]},
        {"name": "Flat", "children": [4]},
        {"id": 4, "name": "Adopted", "components": [{"type": "Probe"}]}
    ]})");
    tw.WriteAsset("build.json", R"({"scenes": ["Play"]})");
    ASSERT_TRUE(tw.LoadScene("Play")) << tw.LogDump();
    EXPECT_EQ(tw.CountLogs(LogLevel::Error), 0) << tw.LogDump();
    // OnCreate in file order (the inactive child waits for its activation); an OnCreate finds
    // an object that comes later in the file, with its fields already set.
    EXPECT_EQ(created, (std::vector<std::string>{"First", "Last", "Adopted"}));
    SceneObject* first = tw->FindObject("First");
    SceneObject* last = tw->FindObject("Last");
    // Stops the test here if either is missing, since both pointers are used below.
    ASSERT_TRUE(first && last);
    auto* p = first->GetComponent<Probe>();
    EXPECT_TRUE(p->sawTarget);
    EXPECT_EQ(p->value, 4);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->target.Get(), last);
    // The file gives an object's id, but the field is a Ref<Probe>, so it resolves to the Probe on
    // that object.
    EXPECT_EQ(p->peer.Get(), last->GetComponent<Probe>());
    EXPECT_EQ(p->sprite->name, "Dot");
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].Get(), first->Children()[0]);
    // A null in the list keeps its place as an empty reference, so the list still has two
    // elements.
    EXPECT_FALSE(p->list[1]);
    // A scene's reference to a template is the loader's own template object, not a copy of it.
    EXPECT_EQ(p->prefab.Get(), Loader().Template("Glow"));
    EXPECT_TRUE(p->prefab->IsTemplate());
    EXPECT_EQ(first->Tag(), "Player");
    EXPECT_EQ(first->Position(), (Vec3{1, 2, 3}));
    // The child's local (0, 1) has no z, which counts as 0: (1, 2, 3) plus (0, 1, 0) is (1, 3, 3).
    EXPECT_EQ(first->Children()[0]->Position(), (Vec3{1, 3, 3}));
    EXPECT_FALSE(first->Children()[0]->ActiveSelf());
    // Disabled, yet "Last" is among the created names above: OnCreate does not wait for the
    // component to be enabled.
    EXPECT_FALSE(last->GetComponent<Probe>()->Enabled());
    EXPECT_EQ(last->GetComponent<Probe>()->mood, Mood::Angry);
    EXPECT_EQ(tw->FindObject("Adopted")->Parent(), tw->FindObject("Flat"));
    // The event's target is Last's disabled Probe, and the call still arrives.
    p->onPoke.Invoke();
    EXPECT_EQ(last->GetComponent<Probe>()->pokes, 1);

    auto* menu = last->GetComponent<Menu>();
    ASSERT_TRUE(menu->missions);
    EXPECT_EQ(menu->missions->missions[0].scene, "Level1");
    EXPECT_EQ(menu->missions->missions[0].stars, 3);
    EXPECT_EQ(menu->missions->icon.Get(), Loader().Template("Glow"));
    EXPECT_EQ(menu->missions, Loader().Data<MissionList>("Missions"));  // read once, shared
    // First, Child, Last, Flat and Adopted. The template's Glow and Halo exist as well but are not
    // counted.
    EXPECT_EQ(tw->ObjectCount(), 5u);
}

TEST_F(SceneFiles, InstantiatingATemplateRemapsReferencesToTheCopysOwnChild) {
    tw.WriteAsset("templates/Glow.json", kGlowTemplate);
    SceneObject* tpl = Loader().Template("Glow");
    ASSERT_NE(tpl, nullptr) << Loader().LastError();
    EXPECT_EQ(tw->FindObjectOfType<Probe>(), nullptr);  // templates never show in lookups
    EXPECT_TRUE(created.empty());                       // and never start
    SceneObject* a = Instantiate(*tpl, Vec3{5, 0, 0});
    SceneObject* b = Instantiate(*tpl, Vec3{-5, 0, 0});
    // Each copy starts as a whole, parent before child, before the next copy is made.
    EXPECT_EQ(created, (std::vector<std::string>{"Glow", "Halo", "Glow", "Halo"}));
    for (SceneObject* copy : {a, b}) {
        auto* root = copy->GetComponent<Probe>();
        ASSERT_EQ(copy->Children().size(), 1u);
        SceneObject* halo = copy->Children()[0];
        EXPECT_EQ(root->value, 7);
        // Each copy must point to its own Halo; a reference still aimed at the template or at the
        // other copy fails here.
        EXPECT_EQ(root->target.Get(), halo);
        EXPECT_EQ(root->peer.Get(), root);
        EXPECT_EQ(halo->GetComponent<Probe>()->target.Get(), copy);
        EXPECT_TRUE(root->sawTarget);  // the whole copy existed before its first OnCreate
        // The child's height comes from its own local offset, as both copies stand at height 0.
        EXPECT_EQ(halo->Position().y, 1);
    }
    EXPECT_EQ(a->Position().x, 5);
    EXPECT_EQ(Loader().Template("Glow"), tpl);  // read once
}

TEST_F(SceneFiles, ATemplateMayReferToItselfAndACopyThenRefersToItself) {
    tw.WriteAsset(
        "templates/Seed.json",
        R"({"objects": [{"name": "Seed", "components": [{"type": "Probe", "fields": {"prefab": {"template": "Seed"}}}]}]})");
    // The field names the very template being read, so a loader that opened the file again for
    // each mention would never finish.
    SceneObject* seed = Loader().Template("Seed");
    ASSERT_NE(seed, nullptr) << Loader().LastError();
    EXPECT_EQ(seed->GetComponent<Probe>()->prefab.Get(), seed);
    SceneObject* copy = Instantiate(*seed, Vec3{});
    // A reference to another template stays shared; this one points to the root of the copied tree
    // and so follows the copy.
    EXPECT_EQ(copy->GetComponent<Probe>()->prefab.Get(), copy);  // inside the copied tree: remapped
}

TEST_F(SceneFiles, BadFilesAreRefusedWithOneMessageAndTheRunningSceneStays) {
    // The scene that has to survive each refused load below.
    tw.WriteAsset("scenes/Good.json",
                  R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
    // "valu" is not a field of Probe, so this template can never load from its file.
    tw.WriteAsset(
        "templates/Broken.json",
        R"({"objects": [{"name": "Broken", "components": [{"type": "Probe", "fields": {"valu": 1}}]}]})");
    // Nothing is wrong in this file itself: it fails only through Broken, which makes a chain of
    // three files for the message to name.
    tw.WriteAsset(
        "templates/Fine.json",
        R"({"objects": [{"name": "Fine", "components": [{"type": "Probe", "fields": {"prefab": {"template": "Broken"}}}]}]})");
    tw.WriteAsset("data/WrongType.json", R"({"type": "Other", "fields": {}})");
    tw.WriteAsset("data/BadField.json", R"({"type": "MissionList", "fields": {"missions": [{"scene": 3}]}})");
    // "Bad" is listed before its file exists; each case writes that file anew.
    tw.WriteAsset("build.json", R"({"scenes": ["Good", "Bad"]})");
    ASSERT_TRUE(tw.LoadScene("Good")) << tw.LogDump();
    // Kept as a pointer, to show later that the same object is still there and not one loaded
    // again under the same name.
    SceneObject* keeper = tw->FindObject("Keeper");
    ASSERT_NE(keeper, nullptr);

    // Wraps the given fields in a scene with one object, 'Board' with id 1, which is why those two
    // appear in the expected messages.
    auto probe = [](const char* fields) {
        return std::string(
                   R"({"objects": [{"id": 1, "name": "Board", "components": [{"type": "Probe", "fields": )") +
               fields + "}]}]}";
    };
    // A scene text and the pieces its one error message must contain. The first piece also decides
    // whether the start of the message is checked, so its place in the list matters.
    struct Case {
        std::string json;
        std::vector<std::string> fragments;
        // clang-format off
    } cases[] = {
        {R"({"objects": [{"name": "Board", "components": [{"type": "Bord"}]}]})", {"object 'Board'", "components[0]", "unknown type 'Bord'"}},
        {probe(R"({"valeu": 3})"), {"object 'Board' (id 1), component Probe", "unknown field 'valeu'"}},
        {probe(R"({"value": "three"})"), {"object 'Board' (id 1), component Probe, field 'value'", "expected an integer"}},
        {probe(R"({"mood": "Sleepy"})"), {"field 'mood'", "unknown value 'Sleepy'"}},
        {probe(R"({"target": {"id": 9}})"), {"field 'target'", "no object with id 9"}},
        {probe(R"({"list": [1, 8]})"), {"field 'list[1]'", "no object with id 8"}},
        {probe(R"({"prefab": {"template": "Nope"}})"), {"field 'prefab'", "unknown template 'Nope'"}},
        {probe(R"({"sprite": "Missing"})"), {"field 'sprite'", "unknown Sprite asset 'Missing'"}},
        {probe(R"({"prefab": {"template": "../../secret"}})"), {"field 'prefab'", "not allowed", "inside assets"}},
        {probe(R"({"sprite": "/etc/passwd"})"), {"field 'sprite'", "not allowed"}},
        {probe(R"({"onPoke": [{"target": {"id": 5}, "method": "Poke"}]})"), {"field 'onPoke[0].target'", "no object with id 5"}},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", {"object 'B' (id 1)", "id 1 is already used by object 'A'"}},
        {R"({"objects": [{"id": 1, "name": "A", "children": [2]}, {"id": 2, "name": "B", "children": [1]}]})", {"a cycle in children", "'A' (id 1)", "'B' (id 2)"}},
        {R"({"objects": [{"id": 1, "name": "A", "children": [1]}]})", {"object 'A' (id 1)", "a cycle in children"}},
        {R"({"objects": [{"name": "A", "children": [7]}]})", {"object 'A'", "key 'children'", "no object with id 7"}},
        {R"({"objects": [{"name": "A", "children": [{"id": 3, "name": "C"}]}, {"name": "B", "children": [3]}]})", {"object 'A/C' (id 3) is a child of both 'A' and 'B'"}},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", {"object 'A'", "unknown key 'colour'"}},
        {R"({"objects": [{"name": "A", "position": [1, "x"]}]})", {"object 'A', key 'position': expected a number"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 1}]}]})", {"component Probe", "unknown key 'value'", "inside \"fields\""}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Component"}]}]})", {"unknown type 'Component'"}},
        {R"({"objects": [{"name": "A")", {"not valid JSON", "line 1"}},
        {R"({"objets": []})", {"unknown key 'objets'"}},
        {probe(R"({"prefab": {"template": "Fine"}})"), {"Template file 'templates/Broken.json' refused: object 'Broken', component Probe: unknown field " "'valu'", "needed by 'templates/Fine.json'", "needed by 'scenes/Bad.json', object 'Board' (id 1), component Probe, field 'prefab'"}},
        {R"({"objects": [{"name": "M", "components": [{"type": "Test.Menu", "fields": {"missions": "WrongType"}}]}]})", {"Data file 'data/WrongType.json' refused", "holds a 'Other', where a 'MissionList' is needed", "field 'missions'"}},
        {R"({"objects": [{"name": "M", "components": [{"type": "Test.Menu", "fields": {"missions": "BadField"}}]}]})", {"Data file 'data/BadField.json' refused: field 'missions[0].scene': expected a string"}},
        {R"({"objects": [{"name": "M", "components": [{"type": "Test.Menu", "fields": {"missions": "Absent"}}]}]})", {"field 'missions'", "unknown MissionList asset 'Absent' (no file data/Absent.json)"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The count of errors below must cover this case alone.
        tw.ClearLogs();
        tw.WriteAsset("scenes/Bad.json", c.json);
        EXPECT_FALSE(tw.LoadScene("Bad")) << c.json;
        const auto errors = tw.LogTexts(LogLevel::Error);
        // Exactly one: a bad file must not set off a string of follow-up errors. The test stops
        // here otherwise, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.json << "\n" << tw.LogDump();
        for (const auto& f : c.fragments)
            EXPECT_NE(errors[0].find(f), std::string::npos) << errors[0] << "\nlacks: " << f;
        // rfind with position 0 asks whether the text starts that way. When the fault lies in a
        // template or data file, the message opens with that file; in the other cases it must open
        // with the scene file.
        if (c.fragments[0].rfind("Template", 0) != 0 && c.fragments[0].rfind("Data", 0) != 0) {
            EXPECT_EQ(errors[0].rfind("Scene file 'scenes/Bad.json' refused: ", 0), 0u) << errors[0];
        }
        // Runs a frame first, so that a change of scene put off until then would show in the
        // checks below.
        tw.Step();
        EXPECT_EQ(tw->FindObject("Keeper"), keeper) << c.json;
        // Only Keeper: no half-built object of the refused scene may remain.
        EXPECT_EQ(tw->ObjectCount(), 1u) << c.json;
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");
    }
    // Nothing a refused load read stays behind: the good template it needed is read again.
    EXPECT_EQ(Loader().TemplateFromText("Broken", R"({"objects": [{"name": "Broken"}]})")->Name(), "Broken");
    // Fine was refused above only because of Broken. With a good Broken now made from text, it
    // loads, so the earlier refusal was not remembered.
    EXPECT_NE(Loader().Template("Fine"), nullptr) << Loader().LastError();
}

TEST_F(SceneFiles, RequiredCompanionsAreAddedOnceAndAListedOneTakesItsFields) {
    tw.WriteAsset("build.json", R"({"scenes": ["Ui"]})");
    // Button is listed before the RectTransform it needs, so the companion may already be there
    // when its own entry is reached. That entry must fill the existing one, not add a second.
    tw.WriteAsset("scenes/Ui.json", R"({"objects": [
        {"name": "Play", "components": [{"type": "Button"},
                                        {"type": "RectTransform", "fields": {"sizeDelta": [300, 90]}}]},
        {"name": "Bare", "components": [{"type": "Slider"}]}
    ]})");
    ASSERT_TRUE(tw.LoadScene("Ui")) << tw.LogDump();
    SceneObject* play = tw->FindObject("Play");
    // One component, and the size below is the file's: the listed fields went to the very
    // companion that Rect() returns.
    ASSERT_EQ(play->GetComponents<RectTransform>().size(), 1u);
    EXPECT_EQ(play->Rect()->sizeDelta, (Vec2{300, 90}));
    // Here the file names no RectTransform at all; the Slider alone brings it.
    EXPECT_EQ(tw->FindObject("Bare")->GetComponents<RectTransform>().size(), 1u);
    EXPECT_NE(tw->FindObject("Bare")->Rect(), nullptr);
}

// Later worlds of a process share the parse of a file whose text is the same; a text that
// differs (here by one digit: the same size) is parsed again, and each world makes its own objects.
TEST(SharedParses, WorldsReadingTheSameTextMakeTheSameSceneAndAChangedTextIsReadAgain) {
    // Each call builds a world and ends it on return, so only something kept for the whole process
    // can pass from one call to the next. The value is pasted into the scene text as it is.
    auto load = [](const char* value) {
        TestWorld tw;
        tw->Types().Add<Probe>("Probe");
        tw.WriteAsset("build.json", R"({"scenes": ["Same"]})");
        tw.WriteAsset("scenes/Same.json", std::string(R"({"objects": [{"name": "P", "components": )") +
                                              R"([{"type": "Probe", "fields": {"value": )" + value +
                                              "}}]}]}");
        EXPECT_TRUE(tw.LoadScene("Same")) << tw.LogDump();
        SceneObject* p = tw->FindObject("P");
        // -1 stands for a missing object or component, a value that none of the files hold.
        return p && p->GetComponent<Probe>() ? p->GetComponent<Probe>()->value : -1;
    };
    // The second round goes from "5" back to "4", so a text seen before must give its own value
    // again and not that of the text read last.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(load("4"), 4);
        EXPECT_EQ(load("4"), 4);
        EXPECT_EQ(load("5"), 5);
    }
}
