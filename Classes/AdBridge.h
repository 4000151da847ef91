// The advertising bridge as the game calls it. Desktop builds show no advertising: the calls
// are handed to the platform, which records them.
#pragma once

class AdBridge {
  public:
    /// Starts the banner cycle: the bridge's timer interval in seconds, a second number, and
    /// the repetitions (-1: no limit).
    static void startBannerCycle(int intervalSeconds, int second, int repetitions);
    /// Shows the next interstitial advertisement.
    static void showInterstitial();
};
