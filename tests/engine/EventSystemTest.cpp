// Input routing: UI before colliders, canvas groups, press/enter/release on colliders, clicks,
// drags, keyboard text and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Feeds pointer, keyboard and back-key input to a world's EventSystem and checks which components
// and listeners answer. Pointer and key calls are queued, and the next world.Step delivers them in
// order, so a test steps the world before it reads results; PressBack answers at once instead.
// Probe components and button listeners append short strings to a vector. Comparing that whole
// vector checks the order of events and also that nothing extra arrived.
constexpr float kDt = 1 / 60.f;

// Records the pointer hooks it gets, as "name.hook".
struct Probe : Component {
    // While this is null, notes are dropped, so a Probe can also serve as a plain component, as
    // the owners of back listeners do below.
    std::vector<std::string>* log = nullptr;
    void Note(const char* hook) {
        if (log) log->push_back(Object().Name() + "." + hook);
    }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
};

// Records the drag hooks in order along with the pointer position of the latest one. Unlike Probe
// it doesn't test log for null, so log must be set before any drag input is delivered.
struct DragProbe : Component {
    std::vector<std::string>* log = nullptr;
    Vec2 last;
    void OnBeginDrag(const PointerEvent& e) override { Add("begin", e); }
    void OnDrag(const PointerEvent& e) override { Add("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Add("end", e); }
    void Add(const char* what, const PointerEvent& e) {
        log->push_back(what);
        last = e.screenPosition;
    }
};

// Gives each test its own world, camera and log, since gtest constructs a new fixture object per
// test. The camera stays at its default position, which puts the screen centre over world (0, 0).
class Routing : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Logs().SetEcho(false);
        Screen::SetSize(1080, 1920);
        SceneObject* cam = world.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 5;  // 1920 px = 10 units: 192 px per unit
    }
    // A tile-like collider of one unit at a world cell.
    SceneObject* Tile(const std::string& name, Vec2 at) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<Probe>()->log = &log;
        return o;
    }
    Canvas* MakeCanvas(int order) {
        SceneObject* o = world.CreateObject("Canvas" + std::to_string(order));
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A button of 200 x 200 canvas units centred at a canvas point.
    Button* MakeButton(Canvas* canvas, const std::string& name, Vec2 centre) {
        SceneObject* o = world.CreateObject(name, &canvas->Object());
        o->AddComponent<Image>();
        auto* rect = o->Rect();
        // With both anchors in the canvas's lower left corner, anchoredPosition counts from there,
        // so the tests can use the same numbers for a button's centre and for the screen point
        // that hits it.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = {200, 200};
        auto* b = o->AddComponent<Button>();
        // The name is captured by value because the parameter is a reference that may not outlive
        // this call, while the listener runs later, during a step.
        b->onClick.AddListener([this, name] { log.push_back(name + ".click"); });
        return b;
    }
    // Presses and releases in separate frames: each event is followed by its own step, so both
    // have been handled when this returns.
    void Tap(Vec2 screen) {
        auto& es = EventSystem::Of(world);
        es.PointerDown(screen);
        world.Step(kDt);
        es.PointerUp(screen);
        world.Step(kDt);
    }
    World world;
    // Members are destroyed in reverse order, so the log goes before the world; a probe must not
    // note anything while the world is being torn down.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Routing, AButtonOverAColliderTakesThePressUntilItsGroupStopsBlocking) {
    Tile("tile", {0, 0});
    Canvas* canvas = MakeCanvas(0);
    MakeButton(canvas, "button", {540, 960});  // the screen centre, over world (0, 0)
    const Vec2 centre{540, 960};

    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"button.click"}));

    log.clear();
    // The group sits on the canvas object yet affects the button below it: the same tap now passes
    // through to the tile, and the button doesn't click.
    canvas->Object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"tile.down", "tile.up"}));
}

// The tile where the press began owns the gesture. It gets the release even though the pointer
// ends far away, and the other tiles get only an enter. Tiles are one unit wide, so (0.2, 0.1) is
// still within a, which reaches 0.5 from its centre.
TEST_F(Routing, APressOnAColliderEntersEveryOtherAndReleasesWhereItBegan) {
    Tile("a", {0, 0});
    Tile("b", {1, 0});
    Tile("c", {2, 0});
    auto& es = EventSystem::Of(world);
    es.PointerDownAtWorld({0, 0});
    es.PointerMoveAtWorld({0.2f, 0.1f});  // still on a: no entry
    es.PointerMoveAtWorld({1, 0});
    es.PointerMoveAtWorld({2, 0});
    es.PointerMoveAtWorld({9, 9});   // off the board
    es.PointerUpAtWorld({40, -30});  // far outside the window
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "b.enter", "c.enter", "a.up"}));

    log.clear();
    es.PointerMoveAtWorld({1, 0});  // not held: nothing
    world.Step(kDt);
    EXPECT_TRUE(log.empty());
}

TEST_F(Routing, InputWaitsForTheNextFrameAndScreenPointsMeetTheCamera) {
    Tile("a", {1, 0});
    auto& es = EventSystem::Of(world);
    es.PointerDown({540 + 192, 960});  // one unit right of the centre
    EXPECT_TRUE(log.empty());
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a.down"}));
    EXPECT_NEAR(es.PointerWorldPosition().x, 1, 1e-4);
    // The press has no release yet, so its object is still remembered after the step.
    EXPECT_EQ(es.PressedObject()->Name(), "a");
}

TEST_F(Routing, ClicksNeedTheReleaseOverTheSameButtonAndBubbleFromChildLabels) {
    Canvas* canvas = MakeCanvas(0);
    Button* ok = MakeButton(canvas, "ok", {300, 300});
    MakeButton(canvas, "cancel", {800, 300});
    SceneObject* label = world.CreateObject("label", &ok->Object());
    label->AddComponent<Text>()->text = "OK";  // a raycast target without handlers of its own

    auto& es = EventSystem::Of(world);
    Tap({300, 300});  // on the label: the button above it clicks
    es.PointerDown({300, 300});
    // Down and up are handled in the same step here. The buttons span x 200 to 400 and 700 to 900,
    // so the release lands on cancel, and neither of the two clicks.
    es.PointerUp({800, 300});  // released over another button: no click
    world.Step(kDt);
    ok->interactable = false;
    Tap({300, 300});
    // One entry for three attempts: only the first tap counts, as the second release was elsewhere
    // and the third met a button that wasn't interactable.
    EXPECT_EQ(log, (std::vector<std::string>{"ok.click"}));
}

TEST_F(Routing, HigherCanvasesAndLaterElementsAreOnTop) {
    Canvas* low = MakeCanvas(0);
    Canvas* high = MakeCanvas(5);
    // Both buttons cover the same square. The high one wins by its canvas's order, 5 over 0,
    // although it is created before the low one.
    MakeButton(high, "high", {500, 500});
    MakeButton(low, "low", {500, 500});
    MakeButton(low, "first", {1000, 1000});
    MakeButton(low, "second", {1000, 1000});
    Tap({500, 500});
    Tap({1000, 1000});
    EXPECT_EQ(log, (std::vector<std::string>{"high.click", "second.click"}));

    log.clear();
    high->Object().SetActive(false);
    Tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"low.click"}));
}

TEST_F(Routing, DragsBeginPastTheThresholdAndEndOnRelease) {
    Canvas* canvas = MakeCanvas(0);
    SceneObject* icon = world.CreateObject("icon", &canvas->Object());
    icon->AddComponent<Image>();
    icon->Rect()->anchorMin = icon->Rect()->anchorMax = {0, 0};
    icon->Rect()->anchoredPosition = {100, 100};
    auto* drag = icon->AddComponent<DragProbe>();
    std::vector<std::string> drags;
    drag->log = &drags;

    auto& es = EventSystem::Of(world);
    es.dragThreshold = 10;
    es.PointerDown({100, 100});
    es.PointerMove({103, 100});  // under the threshold
    world.Step(kDt);
    EXPECT_TRUE(drags.empty());
    es.PointerMove({400, 700});  // anywhere, even off the icon
    es.PointerMove({500, 900});
    es.PointerUp({520, 910});
    world.Step(kDt);
    // Two moves past the threshold and a release give one begin, two drags and one end; the 3 px
    // move gave none.
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(drag->last, Vec2(520, 910));
}

TEST_F(Routing, ADragIsNoClickEvenWhenItEndsOverTheDraggedButton) {
    // A button that can also be dragged, like a booster icon that follows the pointer.
    Canvas* canvas = MakeCanvas(0);
    Button* button = MakeButton(canvas, "icon", {300, 300});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> drags;
    button->Object().AddComponent<DragProbe>()->log = &drags;

    auto& es = EventSystem::Of(world);
    es.dragThreshold = 10;
    es.PointerDown({300, 300});
    es.PointerMove({300, 360});
    // The button spans y 200 to 400, so this release would count as a click if the 60 px move
    // before it hadn't already begun a drag.
    es.PointerMove({300, 310});  // back over the button
    es.PointerUp({300, 310});
    world.Step(kDt);
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(clicks, 0);

    es.PointerDown({300, 300});
    es.PointerMove({305, 300});  // under the threshold: still a tap
    es.PointerUp({305, 300});
    world.Step(kDt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, KeyboardTextGoesToTheFocusedFieldAndEscapeIsTheBackKey) {
    Canvas* canvas = MakeCanvas(0);
    SceneObject* fieldObject = world.CreateObject("name", &canvas->Object());
    fieldObject->AddComponent<Image>();
    fieldObject->Rect()->anchorMin = fieldObject->Rect()->anchorMax = {0, 0};
    fieldObject->Rect()->anchoredPosition = {300, 300};
    auto* field = fieldObject->AddComponent<InputField>();
    std::vector<std::string> ends;
    field->onEndEdit.AddValueListener([&](const Arg& a) { ends.push_back(ArgToString(a)); });

    SceneObject* menu = world.CreateObject("menu");
    int backs = 0;
    auto& es = EventSystem::Of(world);
    es.AddBackListener(menu->AddComponent<Probe>(), [&] {
        ++backs;
        return true;
    });

    Tap({300, 300});
    ASSERT_TRUE(field->Focused());
    es.TextInput("Zé");
    es.TextInput("!");
    // Removes only the "!", which leaves "Zé" as the text reported when the edit ends.
    es.KeyDown(Key::Backspace);
    es.KeyDown(Key::Escape);  // ends the edit, is not a back press
    world.Step(kDt);
    EXPECT_EQ(field->GetText(), "Zé");
    EXPECT_EQ(ends, (std::vector<std::string>{"Zé"}));
    EXPECT_EQ(backs, 0);

    es.TextInput("x");  // no field has the keyboard now
    // The same key as before, but with no field focused it now reaches the back listener.
    es.KeyDown(Key::Escape);
    world.Step(kDt);
    EXPECT_EQ(field->GetText(), "Zé");
    EXPECT_EQ(backs, 1);

    Destroy(menu);
    world.Step(kDt);
    // The listener was registered with menu's Probe as its owner. With menu destroyed it no longer
    // answers, so nothing handles the press and the result is false.
    EXPECT_FALSE(es.PressBack());
}

TEST_F(Routing, APressElsewhereEndsTheEditAndTheLatestBackListenerAnswersFirst) {
    Canvas* canvas = MakeCanvas(0);
    SceneObject* fieldObject = world.CreateObject("name", &canvas->Object());
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<InputField>();
    field->Focus();
    Tap({50, 1800});
    EXPECT_FALSE(field->Focused());

    std::vector<std::string> order;
    auto& es = EventSystem::Of(world);
    es.AddBackListener(world.CreateObject("first")->AddComponent<Probe>(), [&] {
        order.push_back("first");
        return true;
    });
    // Registered last, so asked first. Its false passes the press on to the earlier listener,
    // whose true becomes the result of PressBack.
    es.AddBackListener(world.CreateObject("second")->AddComponent<Probe>(), [&] {
        order.push_back("second");
        return false;  // not handled: the next one is asked
    });
    EXPECT_TRUE(es.PressBack());
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST_F(Routing, ASliderFollowsPressAndDragAndReportsItsValue) {
    Canvas* canvas = MakeCanvas(0);
    SceneObject* o = world.CreateObject("volume", &canvas->Object());
    o->AddComponent<Image>();
    auto* rect = o->Rect();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {540, 500};
    rect->sizeDelta = {800, 60};  // x from 140 to 940
    auto* slider = o->AddComponent<Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddValueListener([&](const Arg& a) { values.push_back(ConvertArg<float>(a)); });

    auto& es = EventSystem::Of(world);
    es.PointerDown({340, 500});   // a quarter along
    es.PointerMove({740, 500});   // three quarters
    es.PointerMove({2000, 520});  // beyond the end: the maximum
    es.PointerUp({2000, 520});
    world.Step(kDt);
    // The press and the two moves each report a value although one step handles them all: (340 -
    // 140) / 800 = 0.25, (740 - 140) / 800 = 0.75, and 2000 is held to 1. The release at that same
    // point adds no fourth value.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4);
    EXPECT_NEAR(values[1], 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
}
