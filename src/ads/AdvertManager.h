#pragma once
// AdvertManager: places the game's adverts. One instance lives for the whole run and survives
// scene loads: at start-up it shows a banner at the bottom of the screen for ten seconds and
// loads an interstitial, which the game manager shows after each won level (when it has loaded);
// a fresh interstitial is requested as soon as the shown one is closed. The unit identifiers come
// from the advertising service's configuration (assets/ads.json).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FirstOneWins.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AdService.h"

class AdvertManager : public engine::Component {
  public:
    /// Seconds the start-up banner stays on the screen.
    static constexpr float kBannerSeconds = 10;

    /// The manager that survives scene loads, or nullptr when none exists.
    static AdvertManager* instance() { return s_instance.Instance(); }

    void Reflect(engine::Reflector& r) override;
    /// On creation: the first manager becomes the instance and survives scene loads; a later one
    /// destroys its own object.
    void OnCreate() override;
    /// First activation: initialises the service, then requests the banner and an interstitial.
    void OnStart() override;
    /// Takes this manager's adverts off the screen.
    void OnDestroy() override;

    /// Shows a banner at the bottom of the screen and removes it ten seconds later.
    void RequestBanner();
    /// Shows the interstitial when it has finished loading; otherwise does nothing.
    void ShowPopUp();

    /// The current banner and interstitial handles (state dumps and tests).
    const std::shared_ptr<engine::BannerView>& BannerView() const { return bannerView; }
    const std::shared_ptr<engine::InterstitialAd>& Interstitial() const { return interstitial; }

  private:
    void DestroyBanner();
    void RequestInterstitial();
    void HandleOnAdClosed(engine::InterstitialAd& sender, const engine::AdEventArgs& args);

    static inline engine::FirstOneWins<AdvertManager> s_instance{engine::SceneLoads::Survive};

    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
};
