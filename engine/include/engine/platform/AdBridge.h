// The advertising bridge: banners, interstitials and the offer wall, shown by the platform
// shell where it has an advertising network. The desktop and headless builds have none.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Json.h"

namespace engine {

class AdBridge {
  public:
    virtual ~AdBridge() = default;
    /// Starts (or restarts) the banner cycle: a banner every `intervalSeconds` of the bridge's
    /// own timer, `networkSetting` handed to the advertising network unchanged, `repetitions`
    /// banners in all (-1: no limit).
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
    /// Told the request's name ("startBannerCycle") and its numbers by name.
    using Observer = std::function<void(const std::string& call, Json arguments)>;

    void startBannerCycle(int intervalSeconds, int networkSetting, int repetitions) override;
    void showInterstitial() override;
    void reportOfferWallScore(int score) override;
    /// Installs the observer told of every request (may be empty).
    void setObserver(Observer observer) { observer_ = std::move(observer); }

  private:
    void record(const std::string& call, Json arguments) const;
    Observer observer_;
};

}  // namespace engine
