// Every sound of the game, by path: the only place that talks to the audio engine.
//
// Background tracks are preloaded once and started through guarded operations that never
// restart the track already playing; short effects are loaded and released in numbered sets,
// one per scene group (0 title and intro, N round N, the one after the last round's the
// finale).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RoundSceneMgr.h"

class MusicManager {
  public:
    /// The single instance, for the running engine: the first call with each engine preloads
    /// its tracks and shared effects, and starts it with no current music path.
    static MusicManager* getInstance();

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    /// The effect set of the title and the intro pages; round N's set is N.
    static constexpr int kTitleEffects = 0;
    /// The effect set of the finale (the one after the last round's).
    static constexpr int kFinaleEffects = RoundSceneMgr::kRoundCount + 1;

    /// Loads every file of effect set `set` (0 to kFinaleEffects; any other number does
    /// nothing).
    void preloadWav(int set);
    /// Releases every file of effect set `set` (0 to kFinaleEffects; any other number does
    /// nothing).
    void unloadWav(int set);

    /// True when the current music path is `path`.
    bool isPlayingNow(const std::string& path) const;
    void playMainBackMusic();
    void playWelcomBackMusic();
    void playround1_7_18_20();
    void playround2_12_10_16();
    void playround3_6_13_17();
    void playround4_9_15_19();
    void playround5_8_11_14();
    /// Starts `path` looping at once, unguarded; the current music path stays as it was.
    void playBackMusic(const std::string& path);
    /// Stops the background track (its data stays); the current music path stays as it was.
    void stopBackMusic();

    /// Plays an effect once or looping; returns the audio engine's effect id.
    unsigned playEffect(const std::string& path, bool loop);
    /// Stops the effect `id`; -1 stops every effect.
    void stopPlayEffect(int id);

    void playMenuSelectWav();
    void playWin();
    void playFailed();
    void playPoof();
    void playWelcomLaughWav();
    void playRound1Dahuoji();
    void playRound1Fire();
    void playRound1Huochai();
    void playRound1Lighting();

    /// Every sound file the game plays, each once: the background tracks, the effects kept
    /// loaded, then effect sets 0 to kFinaleEffects in order. Needs no engine (the asset tests read
    /// it).
    static std::vector<std::string> catalogue();

    /// The path of the track last started through a guarded operation ("" before any).
    const std::string& currentMusicPath() const { return currentMusic_; }

  private:
    MusicManager() = default;
    /// Readies the running engine the first time the catalogue is used with it.
    void meetRunningEngine();
    void playGuarded(const std::string& path);

    std::uint64_t engineSerial_ = 0;  // the engine met last (serials start at 1)
    std::string currentMusic_;
};
