// Adverts: the start-up banner's ten seconds, the interstitial shown only once loaded and
// requested again after each close, the persistent instance, and the house service's config.

#include "ads/AdvertManager.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/HouseAdService.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 30.f;

// Gives a test its own world and a house service whose adverts take one second to load. Waiting
// 1.1 s is therefore enough for an advert to arrive, and 0.5 s is not.
class Adverts : public ::testing::Test {
  protected:
    Adverts() {
        AdConfig config;
        config.bannerUnitId = "test-banner";
        config.interstitialUnitId = "test-interstitial";
        config.loadDelay = 1;
        // Installed in the constructor, so the service is in place before Start adds the manager
        // that asks it for adverts.
        AdService::Install(world, std::make_unique<HouseAdService>(world, config));
    }
    AdvertManager* Start() {
        auto* manager = world.CreateObject("Adverts")->AddComponent<AdvertManager>();
        world.Step(kFrame);  // first activation
        return manager;
    }
    // Adding a half rounds to the nearest whole frame, as the cast alone would cut off: 1.1 s is
    // 33 frames and 8.7 s is 261.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    SceneObject* Banner() const { return world.FindObject("HouseBanner"); }
    SceneObject* Overlay() const { return world.FindObject("HouseInterstitial"); }
    void CloseInterstitial() {
        SceneObject* close = world.FindObject("HouseInterstitialClose");
        // A failed ASSERT leaves this helper but not the test that called it; the return keeps the
        // next line from using a null pointer.
        ASSERT_NE(close, nullptr);
        close->GetComponent<Button>()->Press();
    }

    // Must stay declared above world, which is initialised from it; members are set up in the
    // order of their declaration.
    test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
};

}  // namespace

TEST_F(Adverts, TheBannerShowsAtTheBottomUntilTenSecondsAfterStartUp) {
    AdvertManager* manager = Start();
    EXPECT_EQ(Banner(), nullptr);  // still loading
    Seconds(1.1f);
    SceneObject* banner = Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(manager->BannerView()->UnitId(), "test-banner");
    EXPECT_EQ(manager->BannerView()->Size(), AdSize::Banner());
    const RectF rect = banner->Rect()->CanvasRect();
    EXPECT_FLOAT_EQ(rect.y, 0);
    EXPECT_FLOAT_EQ(rect.height, 150);
    EXPECT_TRUE(banner->SurvivesLoads());
    EXPECT_TRUE(manager->Object().SurvivesLoads());

    Seconds(8.7f);  // 9.83 s after the request
    EXPECT_NE(Banner(), nullptr);
    // Nine more frames make 304 with the one in Start, or 10.13 s, just past the banner's ten
    // seconds.
    Seconds(0.3f);
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_TRUE(manager->BannerView()->IsDestroyed());
    Seconds(30);
    EXPECT_EQ(Banner(), nullptr);  // nothing asks for another
}

TEST_F(Adverts, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
    AdvertManager* first = Start();
    // A Ref turns false once its object is destroyed, which is what the test checks below; a plain
    // pointer would be left dangling.
    Ref<SceneObject> second(world.CreateObject("LaterAdverts"));
    second->AddComponent<AdvertManager>();
    Seconds(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdvertManager::instance(), first);
    EXPECT_EQ(world.FindObjectsOfType<AdvertManager>().size(), 1u);
}

TEST_F(Adverts, AWinBeforeTheInterstitialHasLoadedShowsNothing) {
    AdvertManager* manager = Start();
    Seconds(0.5f);
    manager->ShowPopUp();
    world.Step(kFrame);
    EXPECT_EQ(Overlay(), nullptr);
    Seconds(2);
    EXPECT_EQ(Overlay(), nullptr);  // a missed win is not made up for later
    // Shows that an advert was there to be seen, so the missing overlay is not merely the result
    // of a load that failed.
    EXPECT_TRUE(manager->Interstitial()->IsLoaded());
}

TEST_F(Adverts, EachCloseRequestsTheNextInterstitialForTheNextWin) {
    AdvertManager* manager = Start();
    Seconds(1.1f);
    // Holding the first advert keeps its address in use, so the later comparison cannot mistake a
    // new advert at the same address for the old one.
    std::shared_ptr<InterstitialAd> firstAd = manager->Interstitial();
    EXPECT_EQ(firstAd->UnitId(), "test-interstitial");
    manager->ShowPopUp();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->SurvivesLoads());

    CloseInterstitial();
    world.Step(kFrame);
    EXPECT_EQ(Overlay(), nullptr);
    ASSERT_NE(manager->Interstitial(), firstAd);  // requested at once
    EXPECT_FALSE(manager->Interstitial()->IsLoaded());

    manager->ShowPopUp();  // a quick second win: the new one has not arrived
    EXPECT_EQ(Overlay(), nullptr);

    Time::SetTimeScale(0);  // loading runs in real time, a paused game does not hold it up
    Seconds(1.1f);
    // Put back before the second showing, so the pause covers just the loading.
    Time::SetTimeScale(1);
    manager->ShowPopUp();
    EXPECT_NE(Overlay(), nullptr);
    EXPECT_TRUE(manager->Interstitial()->IsShowing());

    EXPECT_TRUE(EventSystem::Of(world).PressBack());  // the back key closes it as well
    world.Step(kFrame);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(manager->Interstitial()->IsShowing());
    EXPECT_FALSE(EventSystem::Of(world).PressBack());  // and then leaves the key to the game
}

TEST_F(Adverts, AdvertsOfAReplacedOrRemovedManagerLeaveTheScreen) {
    AdvertManager* manager = Start();
    Seconds(1.1f);
    manager->RequestBanner();  // a scene control asking again
    Seconds(1.1f);
    // A first banner left behind would add its own rectangles, so the count of four shows that the
    // second request replaced it.
    EXPECT_EQ(world.FindObjectsOfType<RectTransform>().size(), 4u);  // canvas, one strip, caption, badge

    manager->ShowPopUp();
    Destroy(&manager->Object());
    // The destruction is carried out during the step, so the adverts are looked for after it.
    world.Step(kFrame);
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST(AdvertsWithoutConfig, WithoutUnitIdentifiersNothingLoadsAndTheGameGoesOn) {
    engine::test::TestWorld plainTest({.registerTypes = RegisterMatch3Types});
    World& plain = plainTest.GetWorld();
    // A default AdConfig has empty unit identifiers. The 120 frames below give four seconds in
    // which nothing may appear.
    AdService::Install(plain, std::make_unique<HouseAdService>(plain, AdConfig{}));
    auto* manager = plain.CreateObject("Adverts")->AddComponent<AdvertManager>();
    plain.StepFrames(120, kFrame);
    manager->ShowPopUp();
    plain.Step(kFrame);
    EXPECT_EQ(plain.FindObject("HouseBanner"), nullptr);
    EXPECT_EQ(plain.FindObject("HouseInterstitial"), nullptr);
}

TEST(AdConfigFile, TheGameIsGivenBothUnitIdentifiers) {
    World world;
    // Stops the echo to stderr only; the lines are still captured, and the last check needs them.
    world.Logs().SetEcho(false);
    const AdConfig config = AdConfig::Load(AdConfig::DefaultPath());
    EXPECT_FALSE(config.bannerUnitId.empty());
    EXPECT_FALSE(config.interstitialUnitId.empty());
    EXPECT_TRUE(world.Logs().Lines().empty());
}

// A bad key or value costs just itself: the first two cases keep the banner identifier "b". Text
// that is not a JSON object leaves it empty.
TEST(AdConfigFile, BadInputIsNamedAndKeepsTheDefaults) {
    struct Case {
        const char* text;
        const char* warning;  // a fragment of the one expected warning
        const char* bannerUnitId;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"bannerUnitId": "b", "interstitialUnitId": "i", "colour": 1})", "unknown key 'colour'", "b"},
        {R"({"bannerUnitId": "b", "interstitialUnitId": "i", "house": {"loadDelay": -1}})", "'house.loadDelay' holds an invalid value", "b"},
        {R"({"bannerUnitId": 7, "interstitialUnitId": "i"})", "'bannerUnitId' holds an invalid value", ""},
        {R"({"interstitialUnitId": "i"})", "no 'bannerUnitId'", ""},
        {R"({"bannerUnitId": "b", )", "is not JSON", ""},
        {R"(["b", "i"])", "must hold a JSON object", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new world for each case starts with an empty log, so a warning from an earlier case
        // cannot satisfy this one.
        World world;
        world.Logs().SetEcho(false);
        const AdConfig config = AdConfig::Parse(c.text, "ads.json");
        EXPECT_EQ(config.bannerUnitId, c.bannerUnitId) << c.text;
        // Matters most for the case with a loadDelay of -1, which must fall back to the default
        // and not be taken over.
        EXPECT_FLOAT_EQ(config.loadDelay, AdConfig{}.loadDelay) << c.text;
        ASSERT_FALSE(world.Logs().Lines().empty()) << c.text;
        EXPECT_TRUE(world.Logs().Contains(std::string("ADS ads.json: ") + c.warning)) << c.text;
    }
    World world;
    world.Logs().SetEcho(false);
    // The returned config is ignored, as this part is about the warning, which has to name the
    // path.
    AdConfig::Load("/nonexistent/ads.json");
    EXPECT_TRUE(world.Logs().Contains("ADS /nonexistent/ads.json: cannot be read"));
}
