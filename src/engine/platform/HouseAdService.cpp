/*
 * Builds adverts out of the engine's own UI objects, with a delayed call in the world playing the
 * part of loading. The service makes banners and interstitials on request, and both put their
 * objects under one shared canvas that is created at first need. A banner reserves screen room
 * when its load starts and gets its strip when the delay has passed; an interstitial must be
 * loaded before it can be shown, and reports back when the player closes it. Delayed calls and
 * listeners hold the adverts weakly, so dropping an advert is enough to end it. Adverts use the
 * service by reference to load and show, so it has to be alive then.
 */
#include "engine/platform/HouseAdService.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr Color kBannerColor{0.16f, 0.12f, 0.32f, 0.96f};
constexpr Color kOverlayColor{0.05f, 0.06f, 0.12f, 0.97f};
constexpr Color kCloseColor{0.85f, 0.25f, 0.3f, 1};

RectTransform* Place(SceneObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rect = o->Rect() ? o->Rect() : o->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

Text* AddLabel(World& world, SceneObject* parent, const char* name, const std::string& text, int size,
               Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 sizeDelta) {
    SceneObject* o = world.CreateObject(name, parent);
    Place(o, anchorMin, anchorMax, {0.5f, 0.5f}, position, sizeDelta);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    // The label lets presses through, so a press on the "X" of the close button reaches the
    // button's image beneath it.
    label->raycastTarget = false;
    return label;
}

/// Anchor (and pivot) of a banner position, in fractions of the screen.
Vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumerators, which is then placed like Bottom.
    return {0.5f, 0};
}

}  // namespace

/// The strips (bottom, top; reference units of height) the game's canvases give room for. A
/// holder (a banner from its request until it goes) holds its strip; within a scene the room only
/// grows, and at each scene load it shrinks to what is still held.
class HouseAdService::StripRoom : public std::enable_shared_from_this<StripRoom> {
  public:
    explicit StripRoom(World& world) : world_(world) {}

    // Room is the larger value per edge, not a sum. With {100, 0} and {0, 150} held it is {100,
    // 150}; if the first holder lets go, the next scene load recomputes {0, 150}. Holding again
    // with the same holder replaces its strip.
    void Hold(const void* holder, Vec2 strip) {
        held_[holder] = strip;
        Reserve({std::max(room_.x, strip.x), std::max(room_.y, strip.y)});
        // The subscription names no world, so it is made only while this world is the current one.
        // Otherwise `subscribed_` stays false and a later Hold tries again.
        if (subscribed_ || World::CurrentOrNull() != &world_) return;
        subscribed_ = true;
        // A weak pointer, so that the subscription does not keep the room alive after its service;
        // the handler then does nothing.
        std::weak_ptr<StripRoom> weak = shared_from_this();
        SceneManager::SubscribeSceneLoaded(nullptr, [weak](const Scene&, LoadSceneMode) {
            if (auto self = weak.lock()) self->SceneLoaded();
        });
    }
    /// The strip stays reserved: the screen keeps its layout until the next scene load.
    void LetGo(const void* holder) { held_.erase(holder); }

  private:
    void SceneLoaded() {
        // Starts from zero rather than from `room_`, which is what lets the room shrink here.
        Vec2 still{0, 0};
        for (const auto& [holder, strip] : held_)
            still = {std::max(still.x, strip.x), std::max(still.y, strip.y)};
        Reserve(still);
    }
    void Reserve(Vec2 room) {
        // Only a change is passed on, so strips reserved by others are left alone.
        if (room.x == room_.x && room.y == room_.y) return;
        // Returns before `room_` changes, so `room_` keeps matching what was last passed to the
        // canvases and a later call still sees the difference.
        if (World::CurrentOrNull() != &world_) return;  // the reservation lives in the current world
        room_ = room;
        Canvas::ReserveStrips(room.x, room.y);
    }

    World& world_;
    // Keyed by address, which is never dereferenced. A holder must let go before it dies, or its
    // strip would stay counted at every scene load.
    std::unordered_map<const void*, Vec2> held_;
    Vec2 room_{0, 0};  // what this service has reserved
    bool subscribed_ = false;
};

namespace {

// Goes from Idle through Loading to Loaded, once; Destroyed is final. It must be owned by a
// shared_ptr, because LoadAd calls shared_from_this.
class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
  public:
    HouseBanner(HouseAdService& service, std::string unitId, AdSize size, AdPosition position)
        : BannerView(std::move(unitId), size, position), service_(service), strips_(service.Strips()) {}
    // Covers a banner dropped without Destroy. After Destroy both steps find nothing left to do.
    // The room is reached through a weak pointer, so this also works once the service is gone.
    ~HouseBanner() override {
        RemoveStrip();
        LetGoStrip();
    }

    void LoadAd(const AdRequest&) override {
        // A second call, or one after Destroy, changes nothing.
        if (state_ != State::Idle) return;
        if (UnitId().empty()) return;  // no fill without a unit
        state_ = State::Loading;
        // The game's canvases make room for the strip from now on, so nothing moves when it
        // arrives and it covers none of their controls.
        const float height = Size().height * HouseAdService::kUnitsPerPoint;
        const Vec2 anchor = AnchorOf(Position());
        // Bottom positions have anchor y 0 and fill the first value, top ones have y 1 and fill
        // the second: a Top banner 150 units high holds {0, 150}. Center has y 0.5 and holds no
        // room.
        if (auto strips = strips_.lock(); strips && (anchor.y == 0 || anchor.y == 1))
            strips->Hold(this, anchor.y == 0 ? Vec2{height, 0} : Vec2{0, height});
        std::weak_ptr<HouseBanner> weak = shared_from_this();
        service_.GetWorld().InvokeLater(
            nullptr,
            [weak] {
                if (auto self = weak.lock()) self->Arrive();
            },
            service_.Config().loadDelay, true);
    }
    void Destroy() override {
        // Set so that an arrival still pending finds the state is no longer Loading and builds no
        // strip.
        state_ = State::Destroyed;
        RemoveStrip();
        LetGoStrip();
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    bool IsDestroyed() const override { return state_ == State::Destroyed; }

  private:
    enum class State { Idle, Loading, Loaded, Destroyed };

    void Arrive() {
        if (state_ != State::Loading) return;
        state_ = State::Loaded;
        World& world = service_.GetWorld();
        SceneObject* strip = world.CreateObject("HouseBanner", service_.CanvasObject());
        const Vec2 anchor = AnchorOf(Position());
        // The anchor doubles as the pivot, which keeps the strip inside the screen: for TopRight,
        // {1, 1}, its own top right corner sits on the screen's.
        Place(
            strip, anchor, anchor, anchor, {0, 0},
            {Size().width * HouseAdService::kUnitsPerPoint, Size().height * HouseAdService::kUnitsPerPoint});
        strip->AddComponent<Image>()->color = kBannerColor;
        AddLabel(world, strip, "Caption", service_.Config().bannerText, 48, {0, 0}, {1, 1}, {0, 0}, {-40, 0});
        AddLabel(world, strip, "Badge", "Ad", 28, {0, 1}, {0, 1}, {36, -24}, {64, 40});
        strip_ = Ref<SceneObject>(strip);
    }
    void RemoveStrip() {
        if (SceneObject* strip = strip_.Get()) engine::Destroy(strip);
        strip_ = nullptr;
    }
    /// Its room stays reserved until the next scene load.
    void LetGoStrip() {
        if (auto strips = strips_.lock()) strips->LetGo(this);
    }

    HouseAdService& service_;
    std::weak_ptr<HouseAdService::StripRoom> strips_;
    State state_ = State::Idle;
    Ref<SceneObject> strip_;
};

// Good for one showing: LoadAd works only from Idle, and neither Closed nor Destroyed leads back
// there.
class HouseInterstitial : public InterstitialAd {
  public:
    HouseInterstitial(HouseAdService& service, std::string unitId)
        : InterstitialAd(std::move(unitId)), service_(service) {}
    ~HouseInterstitial() override { RemoveOverlay(); }

    void LoadAd(const AdRequest&) override {
        if (state_ != State::Idle) return;
        if (UnitId().empty()) return;  // no fill without a unit
        state_ = State::Loading;
        // The base class supplies shared_from_this, hence the weak pointer to the base and the
        // cast back. Casting an expired, null pointer gives null, so the check comes after the
        // cast.
        std::weak_ptr<InterstitialAd> weak = shared_from_this();
        service_.GetWorld().InvokeLater(
            nullptr,
            [weak] {
                auto self = std::static_pointer_cast<HouseInterstitial>(weak.lock());
                if (self && self->state_ == State::Loading) self->state_ = State::Loaded;
            },
            service_.Config().loadDelay, true);
    }
    bool IsLoaded() const override { return state_ == State::Loaded; }
    bool IsShowing() const override { return state_ == State::Showing; }
    void Show() override {
        // A call before loading has finished is dropped, not remembered; the caller has to ask
        // IsLoaded and call again.
        if (state_ != State::Loaded) return;
        state_ = State::Showing;
        BuildOverlay();
    }
    // Takes a showing advert off the screen without NotifyClosed, which only Close calls.
    void Destroy() override {
        state_ = State::Destroyed;
        RemoveOverlay();
    }

  private:
    enum class State { Idle, Loading, Loaded, Showing, Closed, Destroyed };

    void BuildOverlay() {
        World& world = service_.GetWorld();
        const AdConfig& config = service_.Config();
        SceneObject* overlay = world.CreateObject("HouseInterstitial", service_.CanvasObject());
        Place(overlay, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        overlay->AddComponent<Image>()->color = kOverlayColor;  // catches every press below it
        AddLabel(world, overlay, "Badge", "Advertisement", 32, {0, 1}, {0, 1}, {200, -75}, {320, 60});
        AddLabel(world, overlay, "Title", config.interstitialTitle, 80, {0, 0.5f}, {1, 0.5f}, {0, 220},
                 {-120, 200});
        AddLabel(world, overlay, "Body", config.interstitialText, 52, {0, 0.5f}, {1, 0.5f}, {0, -60},
                 {-160, 300});

        SceneObject* close = world.CreateObject("HouseInterstitialClose", overlay);
        // Anchor and pivot are both the top right corner, so the button spans from 180 to 40 units
        // in from the right edge, and the same from the top.
        Place(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
        close->AddComponent<Image>()->color = kCloseColor;
        auto* button = close->AddComponent<Button>();
        AddLabel(world, close, "Caption", "X", 72, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // With a strong pointer the listeners would keep the advert alive, and dropping it would
        // no longer run the destructor that removes the overlay.
        std::weak_ptr<InterstitialAd> weak = shared_from_this();
        button->onClick.AddListener([weak] {
            if (auto self = std::static_pointer_cast<HouseInterstitial>(weak.lock())) self->Close();
        });
        // The back key closes the advert too, before it reaches the game's menus below.
        EventSystem::Of(world).AddBackListener(button, [weak] {
            auto self = std::static_pointer_cast<HouseInterstitial>(weak.lock());
            // False leaves the back key unhandled when this advert is gone or not showing.
            if (!self || !self->IsShowing()) return false;
            self->Close();
            return true;
        });
        overlay_ = Ref<SceneObject>(overlay);
    }
    // The state changes first, so a second press or back key returns early and NotifyClosed runs
    // at most once. Both callers hold a shared_ptr during the call, so the advert survives even if
    // its last outside owner lets go while being notified.
    void Close() {
        if (state_ != State::Showing) return;
        state_ = State::Closed;
        RemoveOverlay();
        NotifyClosed();
    }
    void RemoveOverlay() {
        if (SceneObject* overlay = overlay_.Get()) engine::Destroy(overlay);
        overlay_ = nullptr;
    }

    HouseAdService& service_;
    State state_ = State::Idle;
    Ref<SceneObject> overlay_;
};

}  // namespace

HouseAdService::HouseAdService(World& world, AdConfig config)
    : AdService(std::move(config)), world_(world), strips_(std::make_shared<StripRoom>(world)) {}

// Completion is reported through a delayed call with delay 0, with `initialized_` set first so
// that the callback already finds the service initialized. The call captures `this`, so the
// service must still exist when it runs.
void HouseAdService::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    world_.InvokeLater(
        nullptr,
        [this, onComplete = std::move(onComplete)] {
            initialized_ = true;
            if (onComplete) onComplete(AdInitStatus{true});
        },
        0, true);
}

std::shared_ptr<BannerView> HouseAdService::CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
    return std::make_shared<HouseBanner>(*this, unitId, size, position);
}

std::shared_ptr<InterstitialAd> HouseAdService::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<HouseInterstitial>(*this, unitId);
}

SceneObject* HouseAdService::CanvasObject() {
    // A canvas already due for destruction would take new adverts with it, so it is replaced by a
    // fresh one.
    if (SceneObject* canvas = canvas_.Get(); canvas && !canvas->DestroyRequested()) return canvas;
    SceneObject* canvas = world_.CreateObject("HouseAds");
    auto* layer = canvas->AddComponent<Canvas>();
    layer->sortingOrder = Config().sortingOrder;
    layer->overlay = true;  // the adverts are drawn over the whole screen
    // Strips and overlays are children of this canvas, so a banner that stays up across a scene
    // load depends on this.
    canvas->MarkSurviveLoads();
    canvas_ = Ref<SceneObject>(canvas);
    return canvas;
}

}  // namespace engine
