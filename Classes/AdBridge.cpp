/*
 * Forwards each static call unchanged to the ads service that the engine's platform object holds;
 * nothing is kept here.
 */
#include "AdBridge.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"

void AdBridge::startBannerCycle(int intervalSeconds, int second, int repetitions) {
    engine::Engine::get().platform().ads().startBannerCycle(intervalSeconds, second, repetitions);
}

void AdBridge::showInterstitial() {
    engine::Engine::get().platform().ads().showInterstitial();
}
