/*
 * Forwards each sound request to the running engine's audio and remembers the path of the last
 * background track started through playGuarded. Calls go through getInstance, which first checks
 * whether the engine has changed and, if so, clears that path and preloads the shared sounds
 * again. Effects come in numbered sets, and preloadWav, unloadWav and catalogue all read them
 * through effectSet.
 */
#include "MusicManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "RoundTable.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"

namespace {
// Asks for the engine on every call instead of keeping a reference, since the manager outlives an
// engine that is replaced.
engine::AudioEngine& audio() {
    return engine::Engine::get().audio();
}

const char* const kMainTrack = "wav/welback.mp3";
const char* const kWelcomTrack = "wav/welback_over.mp3";
// The playround methods below pick their track by position, so the order here must match them:
// entry 1 is what playround2_12_10_16 starts.
const char* const kGroupTracks[] = {
    "wav/round1_7_18_20/back.mp3", "wav/round2_10_12_16/back.mp3", "wav/round3_6_13_17/back.mp3",
    "wav/round4_9_15_19/back.mp3", "wav/round5_8_11_14/back.mp3",
};
const char* const kRound13SecondTrack = "wav/round13/back.mp3";
const char* const kMenuClick = "wav/menuSelect.mp3";
const char* const kWinJingle = "wav/win.mp3";
const char* const kFailJingle = "wav/failed.mp3";

// The effect sets other than the rounds' (theirs are in the round table), each loaded in the
// order listed. A file may belong to several sets.
const std::vector<const char*> kTitleSet = {"wav/laugh2.mp3", "wav/poof.mp3"};
const std::vector<const char*> kFinaleSet = {"wav/enemyko.mp3"};

// Effect set `set` (0 to kFinaleEffects), in its loading order.
std::vector<const char*> effectSet(int set) {
    if (set == MusicManager::kTitleEffects)
        return kTitleSet;
    if (set == MusicManager::kFinaleEffects)
        return kFinaleSet;
    // A row's effects end at the first null entry, so a row holding two paths and then null gives
    // a set of two; a row without a null is taken whole.
    const auto& effects = roundRow(set).effects;
    return {effects.begin(), std::find(effects.begin(), effects.end(), nullptr)};
}

bool isEffectSet(int set) {
    return set >= MusicManager::kTitleEffects && set <= MusicManager::kFinaleEffects;
}
}  // namespace

std::vector<std::string> MusicManager::catalogue() {
    std::vector<std::string> paths = {kMainTrack, kWelcomTrack};
    paths.insert(paths.end(), std::begin(kGroupTracks), std::end(kGroupTracks));
    paths.insert(paths.end(), {kRound13SecondTrack, kMenuClick, kWinJingle, kFailJingle});
    for (int set = kTitleEffects; set <= kFinaleEffects; ++set) {
        for (const char* path : effectSet(set)) {
            // Compares the text of the paths, not the pointers, so a file listed in several sets
            // keeps only its first place.
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.emplace_back(path);
        }
    }
    return paths;
}

MusicManager* MusicManager::getInstance() {
    static MusicManager instance;
    instance.meetRunningEngine();
    return &instance;
}

// Cheap when the engine is unchanged, as getInstance runs it on every call. The stored serial
// begins at 0 and engines count from 1, so the first call always does the preloading.
void MusicManager::meetRunningEngine() {
    const std::uint64_t serial = engine::Engine::get().serial();
    if (serial == engineSerial_)
        return;
    engineSerial_ = serial;
    // A path left from the previous engine would make playGuarded return early, and the new engine
    // would stay without music.
    currentMusic_.clear();
    audio().preloadBackgroundMusic(kMainTrack);
    audio().preloadBackgroundMusic(kWelcomTrack);
    audio().preloadEffect(kMenuClick);
    for (const char* track : kGroupTracks)
        audio().preloadBackgroundMusic(track);
    audio().preloadBackgroundMusic(kRound13SecondTrack);
    audio().preloadEffect(kWinJingle);
    audio().preloadEffect(kFailJingle);
}

void MusicManager::preloadEffect(const std::string& path) {
    audio().preloadEffect(path);
}
void MusicManager::unloadEffect(const std::string& path) {
    audio().unloadEffect(path);
}

void MusicManager::preloadWav(int set) {
    if (!isEffectSet(set))
        return;
    for (const char* path : effectSet(set))
        preloadEffect(path);
}

void MusicManager::unloadWav(int set) {
    if (!isEffectSet(set))
        return;
    for (const char* path : effectSet(set))
        unloadEffect(path);
}

bool MusicManager::isPlayingNow(const std::string& path) const {
    return currentMusic_ == path;
}

// Only the path is compared, not whether sound is heard: after stopBackMusic, asking for the same
// track again starts nothing.
void MusicManager::playGuarded(const std::string& path) {
    if (isPlayingNow(path))
        return;
    currentMusic_ = path;
    audio().playBackgroundMusic(path, true);
}

void MusicManager::playMainBackMusic() {
    playGuarded(kMainTrack);
}
void MusicManager::playWelcomBackMusic() {
    playGuarded(kWelcomTrack);
}
void MusicManager::playround1_7_18_20() {
    playGuarded(kGroupTracks[0]);
}
void MusicManager::playround2_12_10_16() {
    playGuarded(kGroupTracks[1]);
}
void MusicManager::playround3_6_13_17() {
    playGuarded(kGroupTracks[2]);
}
void MusicManager::playround4_9_15_19() {
    playGuarded(kGroupTracks[3]);
}
void MusicManager::playround5_8_11_14() {
    playGuarded(kGroupTracks[4]);
}

void MusicManager::playBackMusic(const std::string& path) {
    audio().playBackgroundMusic(path, true);
}

void MusicManager::stopBackMusic() {
    audio().stopBackgroundMusic();
}

unsigned MusicManager::playEffect(const std::string& path, bool loop) {
    return audio().playEffect(path, loop);
}

void MusicManager::stopPlayEffect(int id) {
    // Must be tested before the cast, which would turn -1 into the largest unsigned number.
    if (id == -1) {
        audio().stopAllEffects();
    } else {
        audio().stopEffect(static_cast<unsigned>(id));
    }
}

void MusicManager::playMenuSelectWav() {
    playEffect(kMenuClick, false);
}
void MusicManager::playWin() {
    playEffect(kWinJingle, false);
}
void MusicManager::playFailed() {
    playEffect(kFailJingle, false);
}
void MusicManager::playPoof() {
    playEffect("wav/poof.mp3", false);
}
// Loops and doesn't hand back the effect id, so its caller ends it with stopPlayEffect(-1), which
// stops the other effects too.
void MusicManager::playWelcomLaughWav() {
    playEffect("wav/laugh2.mp3", true);
}
void MusicManager::playRound1Dahuoji() {
    playEffect("wav/round1/dahuoji.mp3", false);
}
void MusicManager::playRound1Fire() {
    playEffect("wav/round1/fire.mp3", false);
}
void MusicManager::playRound1Huochai() {
    playEffect("wav/round1/huochai.mp3", false);
}
void MusicManager::playRound1Lighting() {
    playEffect("wav/round1/lighting.mp3", false);
}
