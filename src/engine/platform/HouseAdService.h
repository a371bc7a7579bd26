#pragma once
// HouseAdService: the built-in advertising service. It needs no network: an advert "loads" after
// the configured delay (real time, so a paused game does not hold it up) and is drawn with the
// engine's user-interface components on a canvas of its own ("HouseAds", above every game canvas,
// surviving scene loads), so every front end shows it. A banner is a strip with a caption at its
// screen position; an interstitial covers the whole screen, catches every press, and goes away
// through its close button ("HouseInterstitialClose") or the back key, and then sends the closed
// notification.
// An advert with an empty unit identifier never loads, as with a real service.
// A banner at a top or bottom position makes the game's canvases give room for its strip from its
// request on, and that room stays until the next scene load after the banner goes, so no control
// moves under the player while a screen shows.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/platform/AdService.h"

namespace engine {

class HouseAdService : public AdService {
  public:
    /// Canvas units per advert point: a 320-point banner is 960 units of the 1080-unit-wide canvas.
    static constexpr float kUnitsPerPoint = 3;

    HouseAdService(World& world, AdConfig config);

    void Initialize(std::function<void(const AdInitStatus&)> onComplete) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

    bool Initialized() const { return initialized_; }
    /// The canvas the adverts are drawn on, made on first use.
    SceneObject* CanvasObject();
    World& GetWorld() const { return world_; }

    /// The room the banners' strips take on the game's canvases (kept with the banners, which
    /// may outlive the service).
    class StripRoom;
    const std::shared_ptr<StripRoom>& Strips() const { return strips_; }

  private:
    World& world_;
    std::shared_ptr<StripRoom> strips_;
    Ref<SceneObject> canvas_;
    bool initialized_ = false;
};

}  // namespace engine
