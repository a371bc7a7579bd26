/*
 * Builds a small playable scene in code: a 6 by 6 board of coloured pieces, a particle burst,
 * music, and a canvas with labels, a draining clock and a button. Each tile forwards its pointer
 * events with its own coordinates to the board, which holds the whole gesture: a press marks a
 * tile, entering a neighbour picks the target, and the release swaps the two colours and updates
 * the counter, burst and sound. BuildTestScene creates the objects and hands the board references
 * to the parts it drives later.
 */
#include "app/TestScene.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace app {

namespace {

// Tiles along each side. The 2.5 offsets in BuildTestScene and TestBoard::Release are (6 - 1) / 2,
// so they must change together with this.
constexpr int kSize = 6;
const Color kColors[] = {{0.93f, 0.30f, 0.27f},
                         {0.30f, 0.60f, 0.95f},
                         {0.98f, 0.80f, 0.25f},
                         {0.40f, 0.80f, 0.40f},
                         {0.75f, 0.45f, 0.90f}};

// The board of the test scene: remembers the gesture and swaps two neighbours' colours.
class TestBoard : public Component {
  public:
    // Indexed [x][y]: the outer vector holds the columns, the inner ones run along y.
    std::vector<std::vector<Ref<SpriteRenderer>>> pieces;
    Ref<Text> counter;
    Ref<ParticleSystem> burst;
    Ref<AudioSource> pop;
    Ref<Image> clock;
    // -1 stands for no tile: with pressedX below 0 no gesture is under way, and with targetX below
    // 0 no neighbour has been chosen.
    int pressedX = -1, pressedY = -1, targetX = -1, targetY = -1, swaps = 0;

    void Press(int x, int y) {
        pressedX = x;
        pressedY = y;
        targetX = targetY = -1;
        Highlight(x, y, true);
    }
    // Counts only during a gesture, and only for a tile one step away across or up and down. From
    // (2,2), entering (2,3) gives d = 1 and becomes the target; the diagonal (3,3) gives 2 and is
    // ignored, leaving an earlier target in place.
    void Enter(int x, int y) {
        if (pressedX < 0) return;
        const int d = std::abs(x - pressedX) + std::abs(y - pressedY);
        if (d == 1) {
            targetX = x;
            targetY = y;
        }
    }
    // Ends the gesture using only the stored coordinates, so it does not matter which tile reports
    // the release. Without a target it just removes the highlight, and a release with no press
    // changes nothing.
    void Release() {
        if (pressedX >= 0) Highlight(pressedX, pressedY, false);
        if (pressedX >= 0 && targetX >= 0) {
            SpriteRenderer* a = pieces[pressedX][pressedY].Get();
            SpriteRenderer* b = pieces[targetX][targetY].Get();
            // Only the colours change places; the objects stay put, so `pieces` needs no update.
            // The swap is counted even when both colours are the same.
            std::swap(a->color, b->color);
            ++swaps;
            if (Text* t = counter.Get()) t->text = "Swaps: " + std::to_string(swaps);
            if (ParticleSystem* ps = burst.Get()) {
                // Halfway between the two tiles, in the same coordinates BuildTestScene gives
                // them: for (2,3) and (3,3), x is 5 * 0.5 - 2.5 = 0 and y is 6 * 0.5 - 2.5 = 0.5.
                ps->Object().SetPosition(
                    {(pressedX + targetX) * 0.5f - 2.5f, (pressedY + targetY) * 0.5f - 2.5f, 0});
                ps->Stop();
                ps->Play();
            }
            if (AudioSource* s = pop.Get()) {
                s->pitch = Random::Range(0.95f, 1.05f);
                s->Play();
            }
        }
        // Cleared on every release, so that entering tiles afterwards does nothing until the next
        // press.
        pressedX = pressedY = targetX = targetY = -1;
    }
    // Draws a colour for each piece independently, so neighbours may match. The 5 is the number of
    // entries in kColors and must follow it.
    void Recolour() {
        for (auto& column : pieces)
            for (auto& p : column)
                if (SpriteRenderer* sr = p.Get()) sr->color = kColors[Random::Range(0, 5)];
    }
    void OnUpdate() override {
        if (Image* c = clock.Get()) {
            // A full clock drains in 20 seconds whatever the frame rate, since each frame takes
            // off its share of the time; once empty it starts again from full.
            c->fillAmount -= Time::DeltaTime() / 20.0f;
            if (c->fillAmount <= 0) c->fillAmount = 1;
        }
    }

  private:
    void Highlight(int x, int y, bool on) {
        if (SpriteRenderer* sr = pieces[x][y].Get())
            sr->Object().SetLocalScale(on ? Vec3{1.12f, 1.12f, 1} : Vec3{1, 1, 1});
    }
};

// One tile: passes the pointer gesture to the board.
class TestTile : public Component {
  public:
    Ref<TestBoard> board;
    int x = 0, y = 0;
    void OnPointerDown(const PointerEvent&) override {
        if (TestBoard* b = board.Get()) b->Press(x, y);
    }
    void OnPointerEnter(const PointerEvent&) override {
        if (TestBoard* b = board.Get()) b->Enter(x, y);
    }
    void OnPointerUp(const PointerEvent&) override {
        if (TestBoard* b = board.Get()) b->Release();
    }
};

// Creates an object with a RectTransform pinned to one point of its parent, as both anchors are
// the same. The title's anchor {0.5, 1} with position {0, -110}, for instance, hangs it below the
// middle of the top edge.
SceneObject* UiObject(World& w, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos,
                      Vec2 size) {
    SceneObject* o = w.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

Text* Label(World& w, SceneObject* parent, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size,
            int fontSize) {
    SceneObject* o = UiObject(w, "Label", parent, anchor, pos, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->font = w.GetAssets().Get<Font>("DejaVuSans-Bold");
    t->outlineColor = {0, 0, 0, 0.6f};
    return t;
}

}  // namespace

void BuildTestScene(World& w) {
    Assets& assets = w.GetAssets();
    SceneObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, -0.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 6.5f;
    camera->backgroundColor = {0.09f, 0.11f, 0.2f, 1};

    SceneObject* boardObject = w.CreateObject("TestBoard");
    auto* board = boardObject->AddComponent<TestBoard>();
    board->pieces.resize(kSize);
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            SceneObject* tile =
                w.CreateObject("Tile (" + std::to_string(x) + "," + std::to_string(y) + ")", boardObject);
            // Centres the board on the origin: x and y from 0 to 5 become -2.5 to 2.5.
            tile->SetPosition({x - 2.5f, y - 2.5f, 0});
            auto* sr = tile->AddComponent<SpriteRenderer>();
            sr->sprite = assets.Get<Sprite>("demo_tile");
            tile->AddComponent<BoxCollider2D>();
            auto* tt = tile->AddComponent<TestTile>();
            tt->board = board;
            tt->x = x;
            tt->y = y;
            SceneObject* piece = w.CreateObject("Piece", tile);
            auto* ps = piece->AddComponent<SpriteRenderer>();
            ps->sprite = assets.Get<Sprite>("demo_piece");
            ps->sortingOrder = 1;
            ps->size = {0.86f, 0.86f};
            // Appending puts the piece at index y only because the inner loop counts y up from 0.
            board->pieces[x].push_back(ps);
        }
    }
    // Has to follow the loops, as it colours only the pieces already stored in the board.
    board->Recolour();

    SceneObject* fx = w.CreateObject("Burst");
    auto* burst = fx->AddComponent<ParticleSystem>();
    // Kept quiet at the start; TestBoard::Release plays it at each swap.
    burst->playOnAwake = false;
    burst->bursts = {{0, 24}};
    burst->startSpeed = 4;
    burst->variation = 0.5f;
    burst->startLifetime = 0.6f;
    burst->startSize = 0.35f;
    burst->endSize = 0.05f;
    burst->startColor = {1, 0.95f, 0.6f, 1};
    burst->endColor = {1, 0.5f, 0.2f, 0};
    burst->gravity = 6;
    burst->spin = 360;
    burst->material = assets.Get<Material>("fx_spark");
    board->burst = burst;
    auto* pop = fx->AddComponent<AudioSource>();
    pop->clip = assets.Get<AudioClip>("fx_pop");
    board->pop = pop;

    SceneObject* music = w.CreateObject("BackgroundMusic");
    auto* m = music->AddComponent<AudioSource>();
    m->clip = assets.Get<AudioClip>("music_demo");
    m->loop = true;
    m->volume = 0.6f;
    m->Play();

    SceneObject* canvasObject = w.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    Label(w, canvasObject, "match3 test scene", {0.5f, 1}, {0, -110}, {1000, 120}, 64);
    Label(w, canvasObject, "Press a tile, drag onto a neighbour, let go", {0.5f, 1}, {0, -200}, {1000, 80},
          36);
    board->counter = Label(w, canvasObject, "Swaps: 0", {0, 1}, {260, -320}, {420, 90}, 48);
    board->counter->alignment = Text::Alignment::MiddleLeft;

    // The clock is the same sprite twice: a faint one behind, always whole, and a coloured child
    // on top whose fill amount TestBoard::OnUpdate lowers.
    SceneObject* clockObject = UiObject(w, "Clock", canvasObject, {1, 1}, {-140, -320}, {120, 120});
    auto* clockBack = clockObject->AddComponent<Image>();
    clockBack->sprite = assets.Get<Sprite>("ui_clock");
    clockBack->color = {1, 1, 1, 0.2f};
    SceneObject* fill = UiObject(w, "Fill", clockObject, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto* clock = fill->AddComponent<Image>();
    clock->sprite = assets.Get<Sprite>("ui_clock");
    clock->color = {0.45f, 0.85f, 1, 1};
    clock->type = Image::Type::Filled;
    clock->fillMethod = Image::FillMethod::Radial360;
    clock->fillOrigin = static_cast<int>(Image::Origin360::Top);
    board->clock = clock;

    SceneObject* buttonObject = UiObject(w, "NewColours", canvasObject, {0.5f, 0}, {0, 170}, {560, 150});
    auto* image = buttonObject->AddComponent<Image>();
    image->sprite = assets.Get<Sprite>("ui_button");
    auto* button = buttonObject->AddComponent<Button>();
    // The click handler keeps Refs and tests them on each click, rather than holding raw pointers
    // to components that could be gone by then.
    Ref<TestBoard> boardRef(board);
    Ref<AudioSource> clickRef(buttonObject->AddComponent<AudioSource>());
    clickRef->clip = assets.Get<AudioClip>("ui_click");
    button->onClick.AddListener([boardRef, clickRef] {
        if (TestBoard* b = boardRef.Get()) b->Recolour();
        if (AudioSource* s = clickRef.Get()) s->Play();
    });
    Text* caption = Label(w, buttonObject, "New colours", {0.5f, 0.5f}, {0, 4}, {540, 130}, 54);
    caption->color = {0.25f, 0.12f, 0, 1};
    // Zero alpha hides the dark outline that Label gives its texts.
    caption->outlineColor = {0, 0, 0, 0};
}

}  // namespace app
