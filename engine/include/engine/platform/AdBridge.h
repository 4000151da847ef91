// The advertising bridge: banners, interstitials and the offer wall, shown by the platform
// shell where it has an advertising network. The desktop and headless builds have none.
#pragma once

#include <functional>

namespace engine {

/// What was asked of the bridge.
enum class AdRequest { BannerCycle, Interstitial, OfferWallScore };

/// One request with its numbers (those a request does not use are 0).
struct AdCall {
    AdRequest request;
    /// BannerCycle: seconds between two banners of the bridge's own timer.
    int intervalSeconds;
    /// BannerCycle: the second number, handed to the advertising network unchanged.
    int networkSetting;
    /// BannerCycle: how many banners to show; -1 means no limit.
    int repetitions;
    /// OfferWallScore: the points the offer wall reported.
    int score;
};

class AdBridge {
  public:
    virtual ~AdBridge() = default;
    /// Starts (or restarts) the banner cycle.
    virtual void startBannerCycle(int intervalSeconds, int networkSetting, int repetitions) = 0;
    /// Shows the next full-screen advertisement.
    virtual void showInterstitial() = 0;
    /// The shell's report of points earned on the offer wall.
    virtual void reportOfferWallScore(int score) = 0;
};

/// The bridge of builds without advertising: shows nothing, tells its observer and the debug
/// log of every request.
class SilentAdBridge : public AdBridge {
  public:
    using Observer = std::function<void(const AdCall&)>;

    /// Tells `observer` (may be empty) of every request.
    explicit SilentAdBridge(Observer observer = {}) : observer_(std::move(observer)) {}
    void startBannerCycle(int intervalSeconds, int networkSetting, int repetitions) override;
    void showInterstitial() override;
    void reportOfferWallScore(int score) override;

  private:
    void record(const AdCall& call) const;
    Observer observer_;
};

}  // namespace engine
