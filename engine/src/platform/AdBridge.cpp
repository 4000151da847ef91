#include "engine/platform/AdBridge.h"

#include "engine/core/Log.h"

namespace engine {

void SilentAdBridge::startBannerCycle(int intervalSeconds, int networkSetting, int repetitions) {
    logDebug("ads: banner cycle every %d s (%d), %d times", intervalSeconds, networkSetting,
             repetitions);
    record({AdRequest::BannerCycle, intervalSeconds, networkSetting, repetitions, 0});
}

void SilentAdBridge::showInterstitial() {
    logDebug("ads: interstitial");
    record({AdRequest::Interstitial, 0, 0, 0, 0});
}

void SilentAdBridge::reportOfferWallScore(int score) {
    logDebug("ads: offer wall reports %d points", score);
    record({AdRequest::OfferWallScore, 0, 0, 0, score});
}

void SilentAdBridge::record(const AdCall& call) const {
    if (observer_)
        observer_(call);
}

}  // namespace engine
