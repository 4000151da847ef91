/*
 * Plays the game's music and effects by path through the running engine's audio. The one piece of
 * playback state kept here is the path of the last guarded track, which lets scenes ask for their
 * music again without restarting it. Each getInstance call first checks whether the engine has
 * changed, and if so forgets that path and preloads the shared sounds. Callers should therefore
 * fetch the instance when they need it and not keep the pointer across engines. Effects of a scene
 * are loaded and released as a set, chosen by number.
 */
#include "MusicManager.h"

#include <array>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"

namespace {
// Looked up at each use, because the manager is a static object that can outlive an engine.
engine::AudioEngine& audio() {
    return engine::Engine::get().audio();
}

const char* const kMainTrack = "wav/welback.mp3";
const char* const kWelcomTrack = "wav/welback_over.mp3";
// The playround methods pick their track by position in this list, so its order must not change
// without them.
const char* const kGroupTracks[] = {
    "wav/round1_7_18_20/back.mp3", "wav/round2_10_12_16/back.mp3", "wav/round3_6_13_17/back.mp3",
    "wav/round4_9_15_19/back.mp3", "wav/round5_8_11_14/back.mp3",
};
const char* const kRound13SecondTrack = "wav/round13/back.mp3";

// The effect sets, each loaded in the order listed. A file may belong to several sets.
const std::array<std::vector<const char*>, 22> kEffectSets = {{
    {"wav/laugh2.mp3", "wav/poof.mp3"},
    {"wav/round1/dahuoji.mp3", "wav/round1/fire.mp3", "wav/round1/huochai.mp3",
     "wav/round1/lighting.mp3"},
    {"wav/round2/ok.mp3", "wav/round2/shot.mp3"},
    {"wav/round3/click.mp3", "wav/round3/failed.mp3", "wav/round3/laugh.mp3"},
    {"wav/round4/click.mp3", "wav/round4/dead.mp3", "wav/round4/ok.mp3"},
    {"wav/round5/ok.mp3", "wav/round5/skate.mp3", "wav/round5/zhuandong.mp3"},
    {"wav/round5/skate.mp3", "wav/round6/fly.mp3", "wav/round6/dead.mp3"},
    {"wav/round7/jump.mp3", "wav/round7/flyover.mp3", "wav/round7/fly.mp3", "wav/round7/click.mp3",
     "wav/round7/guzhang.mp3"},
    {"wav/round7/flyover.mp3", "wav/round8/laugh.mp3", "wav/round8/failed.mp3",
     "wav/round8/chang2.mp3", "wav/round8/chang1.mp3", "wav/round8/open.mp3"},
    {"wav/round9/click.mp3", "wav/round9/dead.mp3", "wav/round9/eat.mp3", "wav/round9/fall.mp3",
     "wav/round9/laugh.mp3", "wav/round9/change.mp3", "wav/round2/ok.mp3"},
    {"wav/round10/jump.mp3", "wav/round10/guzhang.mp3", "wav/round10/fly.mp3",
     "wav/round10/click.mp3", "wav/round10/raise.mp3"},
    {"wav/round11/fail.mp3", "wav/round10/guzhang.mp3", "wav/round11/win.mp3",
     "wav/round11/click.mp3"},
    {"wav/round12/count.mp3", "wav/round12/kiss.mp3", "wav/round8/laugh.mp3",
     "wav/round12/shot1.mp3", "wav/round12/shot2.mp3"},
    {"wav/round13/limbo.mp3", "wav/round13/move.mp3", "wav/round13/yeah.mp3"},
    {"wav/round14/laugh.mp3", "wav/round14/dead.mp3", "wav/round14/change.mp3",
     "wav/round14/click.mp3"},
    {"wav/round15/ok.mp3", "wav/round15/failed.mp3", "wav/round15/daqi.mp3"},
    {"wav/round16/click.mp3", "wav/round16/destory.mp3", "wav/round16/fall.mp3",
     "wav/round16/laugh.mp3"},
    {"wav/round17/win.mp3", "wav/round17/skate2.mp3", "wav/round17/skate1.mp3",
     "wav/round17/jump.mp3", "wav/round17/dead.mp3", "wav/round17/click.mp3"},
    {"wav/round18/laugh.mp3", "wav/round18/jump3.mp3", "wav/round18/jump2.mp3",
     "wav/round18/jump1.mp3", "wav/round18/click.mp3"},
    {"wav/round19/burn.mp3", "wav/round19/dead.mp3", "wav/round19/win.mp3",
     "wav/round19/click.mp3"},
    {"wav/round20/water.mp3", "wav/round20/tu.mp3", "wav/round20/ok.mp3", "wav/round20/laugh.mp3",
     "wav/round20/fengshan.mp3"},
    {"wav/enemyko.mp3"},
}};
}  // namespace

MusicManager* MusicManager::getInstance() {
    static MusicManager instance;
    instance.meetRunningEngine();
    return &instance;
}

void MusicManager::meetRunningEngine() {
    // engineSerial_ starts at 0 and real serials at 1, so the first call always gets past this
    // check.
    const std::uint64_t serial = engine::Engine::get().serial();
    if (serial == engineSerial_)
        return;
    engineSerial_ = serial;
    // A path kept from the previous engine would make playGuarded take the track as already
    // playing, and the new engine would stay silent.
    currentMusic_.clear();
    audio().preloadBackgroundMusic(kMainTrack);
    audio().preloadBackgroundMusic(kWelcomTrack);
    audio().preloadEffect("wav/menuSelect.mp3");
    for (const char* track : kGroupTracks)
        audio().preloadBackgroundMusic(track);
    audio().preloadBackgroundMusic(kRound13SecondTrack);
    // The win, failed and menu sounds belong to no effect set, so unloadWav leaves them loaded
    // between scenes.
    audio().preloadEffect("wav/win.mp3");
    audio().preloadEffect("wav/failed.mp3");
}

void MusicManager::preloadEffect(const std::string& path) {
    audio().preloadEffect(path);
}
void MusicManager::unloadEffect(const std::string& path) {
    audio().unloadEffect(path);
}

void MusicManager::preloadWav(int set) {
    // Checked while still signed: a negative number cast to size_t would become a huge index. Sets
    // 0 to 21 pass; -1 and 22 return here.
    if (set < 0 || set >= static_cast<int>(kEffectSets.size()))
        return;
    for (const char* path : kEffectSets[static_cast<size_t>(set)])
        preloadEffect(path);
}

// No count is kept of the sets that use a file. Sets 5 and 6 both list "wav/round5/skate.mp3", so
// releasing set 5 after loading set 6 would take it from set 6 as well; release the old set first,
// then load the new one.
void MusicManager::unloadWav(int set) {
    if (set < 0 || set >= static_cast<int>(kEffectSets.size()))
        return;
    for (const char* path : kEffectSets[static_cast<size_t>(set)])
        unloadEffect(path);
}

// Compares with the remembered path and does not ask the audio engine, so it stays true after
// stopBackMusic.
bool MusicManager::isPlayingNow(const std::string& path) const {
    return currentMusic_ == path;
}

// Asking for the remembered track does nothing, so a restarted round keeps its music running
// without a break. The same holds after stopBackMusic: that track starts again only once another
// guarded track has replaced the remembered path, or with a new engine.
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

// As the remembered path is not touched, isPlayingNow goes on answering for the last guarded track
// while this one plays.
void MusicManager::playBackMusic(const std::string& path) {
    audio().playBackgroundMusic(path, true);
}

void MusicManager::stopBackMusic() {
    audio().stopBackgroundMusic();
}

unsigned MusicManager::playEffect(const std::string& path, bool loop) {
    return audio().playEffect(path, loop);
}

// The parameter is signed so that -1 can mean every effect; other values are turned back into the
// unsigned id that playEffect returned.
void MusicManager::stopPlayEffect(int id) {
    if (id == -1) {
        audio().stopAllEffects();
    } else {
        audio().stopEffect(static_cast<unsigned>(id));
    }
}

void MusicManager::playMenuSelectWav() {
    playEffect("wav/menuSelect.mp3", false);
}
void MusicManager::playWin() {
    playEffect("wav/win.mp3", false);
}
void MusicManager::playFailed() {
    playEffect("wav/failed.mp3", false);
}
// This file comes with effect set 0, as does the laugh below.
void MusicManager::playPoof() {
    playEffect("wav/poof.mp3", false);
}
// Loops until stopped. The effect id is not handed back, so a caller ends it with
// stopPlayEffect(-1), which stops all other effects too.
void MusicManager::playWelcomLaughWav() {
    playEffect("wav/laugh2.mp3", true);
}
// This and the other round 1 effects are the files of set 1, which preloadWav(1) loads.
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
