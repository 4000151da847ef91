/*
 * Stands in for advertising by logging each call and handing its name and arguments, as JSON, to
 * an observer. The three calls end in record, so a listener hears of them in call order.
 */
#include "engine/platform/AdBridge.h"

#include "engine/core/Log.h"

namespace engine {

void SilentAdBridge::startBannerCycle(int intervalSeconds, int networkSetting, int repetitions) {
    logDebug("ads: banner cycle every %d s (%d), %d times", intervalSeconds, networkSetting,
             repetitions);
    record("startBannerCycle", {{"intervalSeconds", intervalSeconds},
                                {"networkSetting", networkSetting},
                                {"repetitions", repetitions}});
}

void SilentAdBridge::showInterstitial() {
    logDebug("ads: interstitial");
    record("showInterstitial", Json::object());
}

void SilentAdBridge::reportOfferWallScore(int score) {
    logDebug("ads: offer wall reports %d points", score);
    record("reportOfferWallScore", {{"score", score}});
}

void SilentAdBridge::record(const std::string& call, Json arguments) const {
    // With no observer set, the call leaves only its log line.
    if (observer_)
        observer_(call, std::move(arguments));
}

}  // namespace engine
