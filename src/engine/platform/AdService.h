#pragma once
// AdService: the advertising service of a world, with the operations the game places adverts
// through: initialisation with a completion notification, banners at a screen position that load
// a request and are destroyed, and interstitials that load, report whether they have loaded, show
// and notify when the player closes them. Every world has one; unless a test or the app installs
// another, it is the built-in house-advert service (HouseAdService.h), set up from assets/ads.json.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

/// Where a banner stands on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// An advert's size in density-independent points (the standard banner is 320 x 50).
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    constexpr bool operator==(const AdSize&) const = default;
};

/// What an advert is asked for with. The game sets no keywords or other options.
struct AdRequest {
    class Builder;
    std::vector<std::string> keywords;
};

class AdRequest::Builder {
  public:
    Builder& AddKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest Build() const { return request_; }

  private:
    AdRequest request_;
};

/// The outcome of the service's initialisation.
struct AdInitStatus {
    bool ready = true;
};

/// The arguments of an advert notification (none are used).
struct AdEventArgs {};

/// The settings of the advertising service: the two unit identifiers of the publisher's account
/// and what the house service shows. Read from assets/ads.json.
struct AdConfig {
    std::string bannerUnitId;
    std::string interstitialUnitId;
    /// Seconds of real time an advert takes to load (house service).
    float loadDelay = 1.5f;
    /// Sorting order of the canvas the house adverts are drawn on (above every game canvas).
    int sortingOrder = 30000;
    std::string bannerText = "Play more levels!";
    std::string interstitialTitle = "Enjoying the game?";
    std::string interstitialText = "New levels unlock as you win.";

    /// The config file the game is given: ads.json in the source tree's assets folder.
    static std::string DefaultPath();
    /// Reads a config file. A missing or damaged file, an unknown key or a value of the wrong kind
    /// gets a warning naming the file and the key; what cannot be read keeps its default (unit
    /// identifiers default to empty, so no advert loads).
    static AdConfig Load(const std::string& path);
    /// The same from JSON text; `source` names it in the warnings.
    static AdConfig Parse(const std::string& text, const std::string& source);
};

/// A banner advert handle: loads into its place on the screen and stays until destroyed.
class BannerView {
  public:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}
    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Loads an advert into the banner; it shows once loaded.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Removes the banner from the screen for good.
    virtual void Destroy() = 0;
    /// Whether an advert has loaded (and, until destroyed, shows).
    virtual bool IsLoaded() const = 0;
    virtual bool IsDestroyed() const = 0;

    const std::string& UnitId() const { return unitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

  private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
};

/// A full-screen advert handle: loads in advance, shows once, notifies when it is closed.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  public:
    using ClosedHandler = std::function<void(InterstitialAd& sender, const AdEventArgs& args)>;

    explicit InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}
    virtual ~InterstitialAd() = default;
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    /// Registers a handler for the closed notification (the player closed the shown advert).
    void AddClosedHandler(ClosedHandler handler) { closedHandlers_.push_back(std::move(handler)); }
    /// Loads an advert; IsLoaded() turns true when it has arrived.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Whether the advert has finished loading and has not been shown yet.
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded advert over the game (nothing when it has not loaded).
    virtual void Show() = 0;
    /// Whether it is on the screen now.
    virtual bool IsShowing() const = 0;
    /// Releases the advert (and takes it off the screen); it no longer loads, shows or notifies.
    virtual void Destroy() = 0;

    const std::string& UnitId() const { return unitId_; }

  protected:
    /// Runs the closed handlers, in order of registration.
    void NotifyClosed();

  private:
    std::string unitId_;
    std::vector<ClosedHandler> closedHandlers_;
};

class AdService : public System {
  public:
    /// The advertising service of a world: the installed one, or a house service set up from
    /// ads.json of the world's assets folder on first use.
    static AdService& Of(World& world);
    static AdService& Current() { return Of(World::Current()); }
    /// Installs a service in a world that has none yet (tests, a real network's adapter).
    static AdService& Install(World& world, std::unique_ptr<AdService> service);

    /// Initialises the service; `onComplete` runs when it is ready (on a later frame).
    virtual void Initialize(std::function<void(const AdInitStatus&)> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    /// A request with no keywords or other options.
    static AdRequest BuildRequest() { return AdRequest::Builder().Build(); }

    const AdConfig& Config() const { return config_; }

  protected:
    explicit AdService(AdConfig config) : config_(std::move(config)) {}

  private:
    AdConfig config_;
};

}  // namespace engine
