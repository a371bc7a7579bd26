#include "ads/AdvertManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void AdvertManager::Reflect(engine::Reflector& r) {
    r.Method("RequestBanner", &AdvertManager::RequestBanner);
    r.Method("ShowPopUp", &AdvertManager::ShowPopUp);
    // Reached by name only, from the delayed call RequestBanner schedules.
    r.Method("DestroyBanner", &AdvertManager::DestroyBanner);
}

void AdvertManager::OnCreate() {
    s_instance.Claim(*this);
}

void AdvertManager::OnStart() {
    if (!s_instance.Is(*this)) return;  // a copy on its way out
    engine::AdService::Of(GetWorld()).Initialize([](const engine::AdInitStatus&) {});
    RequestBanner();
    RequestInterstitial();
}

void AdvertManager::OnDestroy() {
    // Without its manager nothing would ever remove the banner or release the interstitial.
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
}

void AdvertManager::RequestBanner() {
    engine::AdService& service = engine::AdService::Of(GetWorld());
    // A banner requested again replaces the one showing, which would otherwise stay for good.
    if (bannerView) bannerView->Destroy();
    bannerView = service.CreateBanner(service.Config().bannerUnitId, engine::AdSize::Banner(),
                                      engine::AdPosition::Bottom);
    bannerView->LoadAd(engine::AdService::BuildRequest());
    Invoke("DestroyBanner", kBannerSeconds);
}

void AdvertManager::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}

void AdvertManager::RequestInterstitial() {
    engine::AdService& service = engine::AdService::Of(GetWorld());
    // The closed advert is used up; release it before asking for the next.
    if (interstitial) interstitial->Destroy();
    interstitial = service.CreateInterstitial(service.Config().interstitialUnitId);
    engine::Ref<AdvertManager> self(this);
    interstitial->AddClosedHandler([self](engine::InterstitialAd& sender, const engine::AdEventArgs& args) {
        if (self) self->HandleOnAdClosed(sender, args);
    });
    interstitial->LoadAd(engine::AdService::BuildRequest());
}

void AdvertManager::HandleOnAdClosed(engine::InterstitialAd&, const engine::AdEventArgs&) {
    RequestInterstitial();
}

void AdvertManager::ShowPopUp() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}
