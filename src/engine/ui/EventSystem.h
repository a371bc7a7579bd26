#pragma once
// EventSystem: turns pointer and keyboard input into component hooks. Installed in every world;
// input is queued and delivered at the start of the next frame (step 1), or at once by Flush().
//
// Routing of a press: the top-most user-interface element under the pointer takes it (canvases by
// sorting order, later elements above earlier ones; only active graphics with raycastTarget set,
// outside canvas groups whose blocksRaycasts is off). It goes to the nearest object, from the hit
// element up, whose components handle the hook. Only when no element is hit does the press reach
// the front-most 2D collider (Physics2D::OverlapPoint). While the pointer is held after a press on
// a collider, every other collider it moves onto gets OnPointerEnter. The release always goes to
// the object where the press began, wherever the pointer is. A release over the element that took
// the press is a click (OnPointerClick). Moving the pointer past dragThreshold pixels while held
// starts a drag: OnBeginDrag, OnDrag on each move, OnEndDrag on release.
//
// Keyboard: typed text and Backspace edit the focused InputField; Enter and Escape end its edit.
// Escape with no field focused is the back key: the most recent live back listener is asked first.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Graphic;
class Canvas;

/// Keys the game and the front end care about.
enum class Key { Unknown, Escape, Backspace, Enter, Tab, Space, Left, Right, Up, Down, F11, W, A, S, D };

/// The key of a name ("Escape", "Backspace", "Enter", "Left", "W", ...), or Key::Unknown.
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);

class EventSystem : public System {
  public:
    /// The event system of a world (every world has one).
    static EventSystem& Of(World& world);
    static EventSystem& Current() { return Of(World::Current()); }

    // Input (queued until the next frame's input step). -----------------------------------------
    /// Pointer at a screen point, in pixels from the bottom-left corner.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    /// The same at a world point (on the z = 0 plane, seen through the main camera).
    void PointerDownAtWorld(Vec2 world);
    void PointerMoveAtWorld(Vec2 world);
    void PointerUpAtWorld(Vec2 world);
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Typed text (UTF-8), for the focused input field.
    void TextInput(const std::string& utf8);
    /// Delivers the queued input now, in order.
    void Flush();

    // Back key. -----------------------------------------------------------------------------------
    /// Registers a back-key handler owned by `owner` (dropped when it is destroyed). The latest
    /// registered live handler is asked first; returning true ends the search.
    void AddBackListener(Component* owner, std::function<bool()> handler);
    /// Runs the back-key handlers now (Escape does this when no input field is focused).
    bool PressBack();

    // State and queries. ---------------------------------------------------------------------------
    bool PointerHeld() const { return held_; }
    Vec2 PointerScreenPosition() const { return screen_; }
    Vec2 PointerWorldPosition() const { return world_; }
    bool KeyHeld(Key key) const;
    /// Whether the key went down during this frame's input step.
    bool KeyPressedThisFrame(Key key) const;
    /// The object the current press went to (UI handler or collider object), if any.
    SceneObject* PressedObject() const { return pressTarget_.Get(); }
    bool Dragging() const { return dragging_; }
    /// The top-most user-interface graphic that catches the pointer at a screen point.
    Graphic* RaycastUI(Vec2 screen) const;
    /// Where a named element is on the screen: the centre of its rectangle, or of its collider
    /// as seen by the main camera. Empty when the object has neither.
    static std::optional<Vec2> ScreenCenterOf(const SceneObject& object);
    /// Screen <-> world through the main camera (identity when there is no camera).
    static Vec2 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec2 world);

    /// Movement in screen pixels, while held, that starts a drag.
    float dragThreshold = 6;

    void OnInput(World& world) override;
    void OnComponentDestroyed(Component& component) override;

  private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text };
    struct Queued {
        Kind kind = Kind::Move;
        Vec2 screen;
        std::optional<Vec2> world;
        Key key = Key::Unknown;
        std::string text;
    };
    struct BackListener {
        Ref<Component> owner;
        std::function<bool()> handler;
    };

    static Queued Pointer(Kind kind, Vec2 screen, std::optional<Vec2> world);
    static Queued Keyboard(Kind kind, Key key, const std::string& text);
    using Hook = void (Component::*)(const PointerEvent&);
    /// Sends a hook to the active, enabled components of `o`; true when one of them handles it.
    static bool Send(SceneObject* o, Hook hook, const char* name, const PointerEvent& e);
    void Deliver(const Queued& e);
    void SetPointer(const Queued& e);
    void HandleDown();
    void HandleMove();
    void HandleUp();
    void HandleKey(Key key);
    PointerEvent MakeEvent() const;

    std::vector<Queued> queue_;
    std::vector<BackListener> backListeners_;
    std::vector<Key> heldKeys_;
    std::vector<Key> pressedThisFrame_;
    bool held_ = false;
    Vec2 screen_, world_, lastScreen_, pressScreen_;
    Vec2 delta_;
    bool pressOnUI_ = false;
    bool dragging_ = false;
    Ref<SceneObject> pressHit_;     // the element or collider object hit by the press
    Ref<SceneObject> pressTarget_;  // the object that took the press (receives the release)
    Ref<SceneObject> dragTarget_;   // the object that took the drag
    Ref<SceneObject> hovered_;      // the collider object last under the held pointer
};

}  // namespace engine
