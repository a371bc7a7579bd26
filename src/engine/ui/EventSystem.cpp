/*
 * Queues pointer and key input and replays it in order as hook calls on scene objects. OnInput
 * drains the queue through Flush, and Deliver updates the pointer state and picks the handler.
 * HandleDown records what a press is about (pressHit_, pressTarget_, pressOnUI_), and later moves
 * and the release are judged against that until HandleUp clears it. Those objects are held as Ref,
 * since hooks may destroy them between events. Keys leave the pointer state alone and go to the
 * focused field or, for Escape without one, to the back listeners.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

// The order must match enum Key, because KeyFromName and KeyName cast between index and key. A new
// key goes at the same position in both.
constexpr const char* kKeyNames[] = {"Unknown", "Escape", "Backspace", "Enter", "Tab",
                                     "Space",   "Left",   "Right",     "Up",    "Down",
                                     "F11",     "W",      "A",         "S",     "D"};

// Collects the raycast targets of a canvas subtree in drawing order (later draws above).
void CollectTargets(SceneObject* o, std::vector<Graphic*>& out) {
    if (!o->ActiveInHierarchy()) return;
    // Returning here drops the whole subtree, so a nested group with blocksRaycasts on cannot
    // bring its elements back.
    if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts)
        return;
    for (Graphic* g : o->GetComponents<Graphic>())
        if (g->raycastTarget && g->Enabled()) out.push_back(g);
    // Children follow their parent's own graphics and so count as lying above them.
    for (SceneObject* child : o->Children()) CollectTargets(child, out);
}

}  // namespace

Key KeyFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    if (name == "Return") return Key::Enter;
    if (name == "Esc") return Key::Escape;
    return Key::Unknown;
}

const char* KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "Unknown";
}

EventSystem& EventSystem::Of(World& world) {
    if (auto* es = world.GetSystem<EventSystem>()) return *es;
    return *world.AddSystem(std::make_unique<EventSystem>());
}

// Queueing ----------------------------------------------------------------------------------------

EventSystem::Queued EventSystem::Pointer(Kind kind, Vec2 screen, std::optional<Vec2> world) {
    Queued q;
    q.kind = kind;
    q.screen = screen;
    q.world = world;
    return q;
}

EventSystem::Queued EventSystem::Keyboard(Kind kind, Key key, const std::string& text) {
    Queued q;
    q.kind = kind;
    q.key = key;
    q.text = text;
    return q;
}

void EventSystem::PointerDown(Vec2 screen) {
    queue_.push_back(Pointer(Kind::Down, screen, std::nullopt));
}
void EventSystem::PointerMove(Vec2 screen) {
    queue_.push_back(Pointer(Kind::Move, screen, std::nullopt));
}
void EventSystem::PointerUp(Vec2 screen) {
    queue_.push_back(Pointer(Kind::Up, screen, std::nullopt));
}
void EventSystem::PointerDownAtWorld(Vec2 world) {
    queue_.push_back(Pointer(Kind::Down, {}, world));
}
void EventSystem::PointerMoveAtWorld(Vec2 world) {
    queue_.push_back(Pointer(Kind::Move, {}, world));
}
void EventSystem::PointerUpAtWorld(Vec2 world) {
    queue_.push_back(Pointer(Kind::Up, {}, world));
}
void EventSystem::KeyDown(Key key) {
    queue_.push_back(Keyboard(Kind::KeyDown, key, ""));
}
void EventSystem::KeyUp(Key key) {
    queue_.push_back(Keyboard(Kind::KeyUp, key, ""));
}
void EventSystem::TextInput(const std::string& utf8) {
    queue_.push_back(Keyboard(Kind::Text, Key::Unknown, utf8));
}

void EventSystem::OnInput(World&) {
    // Cleared here and not in Flush, so keys delivered by a direct Flush later in the frame add to
    // the set instead of replacing it.
    pressedThisFrame_.clear();
    Flush();
}

void EventSystem::Flush() {
    // Hooks may queue more input; it is delivered in the same pass, after what came before.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // A copy, because a hook that queues more input can make the vector reallocate while this
        // event is still in use.
        const Queued e = queue_[i];
        Deliver(e);
    }
    queue_.clear();
}

void EventSystem::OnComponentDestroyed(Component& component) {
    std::erase_if(backListeners_, [&](const BackListener& l) { return l.owner.Get() == &component; });
}

// Conversions -------------------------------------------------------------------------------------

Vec2 EventSystem::ScreenToWorld(Vec2 screen) {
    if (const Camera* cam = Camera::Main()) return cam->ScreenToWorldPoint(screen).XY();
    return screen;
}

Vec2 EventSystem::WorldToScreen(Vec2 world) {
    if (const Camera* cam = Camera::Main()) return cam->WorldToScreenPoint({world.x, world.y, 0});
    return world;
}

std::optional<Vec2> EventSystem::ScreenCenterOf(const SceneObject& object) {
    if (RectTransform* rect = object.Rect(); rect && rect->GetCanvas()) {
        const Canvas* canvas = rect->GetCanvas();
        return canvas->CanvasToScreenPoint(rect->CanvasRect().Center());
    }
    if (auto* collider = object.GetComponent<Collider2D>()) return WorldToScreen(collider->Center());
    return std::nullopt;
}

Graphic* EventSystem::RaycastUI(Vec2 screen) const {
    World& w = World::Current();
    std::vector<Canvas*> roots;
    for (Canvas* c : w.FindObjectsOfType<Canvas>())
        if (c->Enabled() && c->RootCanvas() == c) roots.push_back(c);
    // Front canvas first: the higher sorting order wins, and at equal order the one created later.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->CreationOrder() > b->CreationOrder();
    });
    std::vector<Graphic*> targets;
    for (Canvas* canvas : roots) {
        targets.clear();
        CollectTargets(&canvas->Object(), targets);
        const Vec2 p = canvas->ScreenToCanvasPoint(screen);
        // Targets were gathered in drawing order, so the search runs backwards and the first match
        // is the one drawn last.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if ((*it)->Object().Rect() && (*it)->Object().Rect()->CanvasRect().Contains(p)) return *it;
    }
    return nullptr;
}

// Delivery ----------------------------------------------------------------------------------------

bool EventSystem::Send(SceneObject* o, Hook hook, const char* name, const PointerEvent& e) {
    if (!o || !o->ActiveInHierarchy()) return false;
    // The receivers are gathered before the first hook runs, since a hook may add or destroy
    // components. Each is checked again before its turn, because an earlier hook may have
    // destroyed or disabled it.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components())
        if (c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    bool handled = false;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        c->hookIgnored_ = false;
        GuardHook(c, name, [&] { (c->*hook)(e); });
        // Reaching a component is not enough: the hook counts as handled only if hookIgnored_ is
        // still false after the call. One such component makes the whole object a handler.
        if (!c->hookIgnored_) handled = true;
    }
    return handled;
}

PointerEvent EventSystem::MakeEvent() const {
    PointerEvent e;
    e.screenPosition = screen_;
    e.worldPosition = world_;
    e.delta = delta_;
    return e;
}

void EventSystem::SetPointer(const Queued& e) {
    lastScreen_ = screen_;
    if (e.world) {
        world_ = *e.world;
        // A world point is converted at delivery, not when queued, so the main camera of that
        // moment decides the screen position.
        screen_ = WorldToScreen(world_);
    } else {
        screen_ = e.screen;
        world_ = ScreenToWorld(screen_);
    }
    // Measured from the previous pointer event, held or not. After events at (10, 10) and (14, 13)
    // the delta is (4, 3).
    delta_ = screen_ - lastScreen_;
}

void EventSystem::Deliver(const Queued& e) {
    switch (e.kind) {
        case Kind::Down:
            // Runs before SetPointer, so the first press is released at its own last position and
            // not at the new one.
            if (held_) HandleUp();  // a second press without a release: end the first one
            SetPointer(e);
            HandleDown();
            break;
        case Kind::Move:
            SetPointer(e);
            if (held_) HandleMove();
            break;
        case Kind::Up:
            SetPointer(e);
            if (held_) HandleUp();
            break;
        case Kind::KeyDown:
            // A repeated KeyDown for a held key is not a new press for KeyPressedThisFrame, yet
            // HandleKey still runs, so each repeat of Backspace reaches the field.
            if (std::find(heldKeys_.begin(), heldKeys_.end(), e.key) == heldKeys_.end()) {
                heldKeys_.push_back(e.key);
                pressedThisFrame_.push_back(e.key);
            }
            HandleKey(e.key);
            break;
        case Kind::KeyUp:
            std::erase(heldKeys_, e.key);
            break;
        case Kind::Text:
            if (InputField* field = FocusedInputField()) field->Type(e.text);
            break;
    }
}

void EventSystem::HandleDown() {
    held_ = true;
    dragging_ = false;
    pressScreen_ = screen_;
    pressHit_ = nullptr;
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    hovered_ = nullptr;
    const PointerEvent ev = MakeEvent();

    SceneObject* hit = nullptr;
    if (Graphic* g = RaycastUI(screen_)) {
        pressOnUI_ = true;
        hit = &g->Object();
    } else {
        pressOnUI_ = false;
        if (Collider2D* c = Physics2D::OverlapPoint(world_)) hit = &c->Object();
    }
    pressHit_ = hit;

    // A press anywhere but on the focused field ends its edit.
    if (InputField* field = FocusedInputField(); field && !(hit && hit->IsDescendantOf(&field->Object())))
        field->EndEdit();

    if (!hit) return;
    hovered_ = hit;
    if (pressOnUI_) {
        // If no object up to the root handles the hook, pressTarget_ stays null, while pressHit_
        // still remembers the element for a drag or a click.
        for (SceneObject* o = hit; o; o = o->Parent()) {
            if (Send(o, &Component::OnPointerDown, "OnPointerDown", ev)) {
                pressTarget_ = o;
                break;
            }
        }
    } else {
        // A collider object becomes the target whether or not it handles the hook, and there is no
        // walk to its parents. HandleMove relies on this target to report the colliders entered
        // later.
        pressTarget_ = hit;
        Send(hit, &Component::OnPointerDown, "OnPointerDown", ev);
    }
}

void EventSystem::HandleMove() {
    const PointerEvent ev = MakeEvent();
    if (!pressOnUI_ && pressTarget_) {
        Collider2D* c = Physics2D::OverlapPoint(world_);
        SceneObject* now = c ? &c->Object() : nullptr;
        // hovered_ starts as the pressed object, which therefore gets no enter at first. Over
        // empty space it becomes null, so coming back to the same collider sends OnPointerEnter
        // again.
        if (now != hovered_.Get()) {
            hovered_ = now;
            if (now) Send(now, &Component::OnPointerEnter, "OnPointerEnter", ev);
        }
    }
    if (!dragging_ && pressHit_) {
        // With the default threshold of 6, a press at (100, 100) moved to (104, 103) has length 5
        // and waits; at (106, 100) the length is 6 and the drag starts.
        if ((screen_ - pressScreen_).Length() < dragThreshold) return;
        // Set before a taker is known, so the search is made once per press. If nobody takes the
        // drag, dragTarget_ stays null and the release can still be a click.
        dragging_ = true;
        // The drag goes to the nearest object that handles its start or its moves (a slider
        // only follows the moves).
        for (SceneObject* o = pressHit_.Get(); o; o = pressOnUI_ ? o->Parent() : nullptr) {
            // Leaving the loop this way falls through to the send below, so the move that starts
            // the drag also arrives as the first OnDrag.
            if (Send(o, &Component::OnBeginDrag, "OnBeginDrag", ev)) {
                dragTarget_ = o;
                break;
            }
            if (Send(o, &Component::OnDrag, "OnDrag", ev)) {
                dragTarget_ = o;
                // This object has just received the current move; going on to the last line would
                // send it twice.
                return;
            }
        }
    }
    if (dragging_ && dragTarget_) Send(dragTarget_.Get(), &Component::OnDrag, "OnDrag", ev);
}

void EventSystem::HandleUp() {
    // Cleared before the hooks, so PointerHeld is already false when they ask. The press and drag
    // objects stay set until the end of the method.
    held_ = false;
    const PointerEvent ev = MakeEvent();
    SceneObject* target = pressTarget_.Get();
    if (target) Send(target, &Component::OnPointerUp, "OnPointerUp", ev);

    // A click: released over the element that took the press (or, when no element took the
    // press, over an element that holds the pressed one and handles clicks). A press that became
    // a drag is no click, even when the dragged element follows the pointer and ends under it.
    const bool dragged = dragging_ && dragTarget_;
    if (pressOnUI_ && pressHit_ && !dragged) {
        Graphic* g = RaycastUI(screen_);
        SceneObject* over = g ? &g->Object() : nullptr;
        if (over && target) {
            // Releasing on a label inside a button still clicks the button, since only the element
            // under the pointer has to belong to the target.
            if (over->IsDescendantOf(target)) Send(target, &Component::OnPointerClick, "OnPointerClick", ev);
        } else if (over) {
            for (SceneObject* o = over; o; o = o->Parent()) {
                // Only an ancestor shared with the pressed element may take the click. Press one
                // child of a panel and release on its sibling: the sibling is passed over and the
                // panel is asked.
                if (!pressHit_ || !pressHit_->IsDescendantOf(o)) continue;
                if (Send(o, &Component::OnPointerClick, "OnPointerClick", ev)) break;
            }
        }
    }
    // Comes after OnPointerUp, and a drag that had a taker gets this in place of a click.
    if (dragging_ && dragTarget_) Send(dragTarget_.Get(), &Component::OnEndDrag, "OnEndDrag", ev);
    dragging_ = false;
    pressHit_ = nullptr;
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    hovered_ = nullptr;
}

void EventSystem::HandleKey(Key key) {
    InputField* field = FocusedInputField();
    switch (key) {
        case Key::Backspace:
            if (field) field->Backspace();
            break;
        case Key::Enter:
            if (field) field->EndEdit();
            break;
        case Key::Escape:
            // The focused field uses up this Escape; the back listeners are reached only by
            // another one.
            if (field)
                field->EndEdit();
            else
                PressBack();
            break;
        default:
            break;
    }
}

// Back key ----------------------------------------------------------------------------------------

void EventSystem::AddBackListener(Component* owner, std::function<bool()> handler) {
    if (!owner || !handler) return;
    backListeners_.push_back({Ref<Component>(owner), std::move(handler)});
}

bool EventSystem::PressBack() {
    std::erase_if(backListeners_, [](const BackListener& l) { return !l.owner; });
    // A handler may register listeners while it runs, so the loop walks a copy; new ones are first
    // asked at the next press.
    auto listeners = backListeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        Component* owner = it->owner.Get();
        // A listener with a disabled owner is passed over but stays registered, and answers again
        // once the owner is active.
        if (!owner || !owner->IsActiveAndEnabled()) continue;
        bool handled = false;
        GuardHook(owner, "the back key", [&] { handled = it->handler(); });
        if (handled) return true;
    }
    return false;
}

bool EventSystem::KeyHeld(Key key) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
}

bool EventSystem::KeyPressedThisFrame(Key key) const {
    return std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), key) != pressedThisFrame_.end();
}

}  // namespace engine
