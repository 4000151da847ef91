// The audio catalogue: guarded music groups, effect sets loaded and released as a whole, ids.
#include "GameFixture.h"
#include "MusicManager.h"

using MusicManagerTest = GameTest;

TEST_F(MusicManagerTest, GuardedTracksAreNotRestartedAndTheSecondTrackKeepsTheGroupPath) {
    engine::AudioRecorder recorder;
    engine.audio().setObserver(&recorder);
    MusicManager* music = MusicManager::getInstance();
    auto plays = [&] {
        int count = 0;
        for (const auto& call : recorder.calls())
            count += call.op == engine::AudioOp::PlayMusic;
        return count;
    };
    music->playround1_7_18_20();
    music->playround1_7_18_20();  // rounds 1 and 7 share the group: no restart
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(engine.audio().backgroundMusicPath(), "wav/round1_7_18_20/back.mp3");

    music->playround2_12_10_16();  // the operation keeps its own digit order
    EXPECT_EQ(engine.audio().backgroundMusicPath(), "wav/round2_10_12_16/back.mp3");
    music->playround3_6_13_17();
    music->playBackMusic("wav/round13/back.mp3");  // unguarded, and the path stays
    EXPECT_TRUE(music->isPlayingNow("wav/round3_6_13_17/back.mp3"));
    music->playround3_6_13_17();
    EXPECT_EQ(engine.audio().backgroundMusicPath(), "wav/round13/back.mp3");

    music->stopBackMusic();  // a stop keeps the path: the same group does not start again
    EXPECT_FALSE(engine.audio().isBackgroundMusicPlaying());
    music->playround3_6_13_17();
    EXPECT_FALSE(engine.audio().isBackgroundMusicPlaying());
    engine.audio().setObserver(nullptr);
}

TEST_F(MusicManagerTest, EffectSetsLoadAndReleaseTogether) {
    MusicManager* music = MusicManager::getInstance();
    music->preloadWav(6);
    for (const char* path : {"wav/round5/skate.mp3", "wav/round6/fly.mp3", "wav/round6/dead.mp3"}) {
        EXPECT_TRUE(engine.audio().isEffectLoaded(path)) << path;
    }
    music->unloadWav(6);
    music->preloadWav(7);
    EXPECT_FALSE(engine.audio().isEffectLoaded("wav/round6/fly.mp3"));
    EXPECT_TRUE(engine.audio().isEffectLoaded("wav/round7/guzhang.mp3"));
    // Numbers outside 0 to the finale's set (the one after the last round's) do nothing.
    music->preloadWav(MusicManager::kFinaleEffects + 1);
    music->unloadWav(-1);
    EXPECT_TRUE(engine.audio().isEffectLoaded("wav/round7/guzhang.mp3"));
    // The shared effects stay loaded whatever sets come and go.
    EXPECT_TRUE(engine.audio().isEffectLoaded("wav/menuSelect.mp3"));
    EXPECT_TRUE(engine.audio().isEffectLoaded("wav/win.mp3"));
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(MusicManagerTest, StopOneEffectOrAll) {
    MusicManager* music = MusicManager::getInstance();
    const unsigned first = music->playEffect("wav/round1/fire.mp3", true);
    const unsigned second = music->playEffect("wav/round1/lighting.mp3", true);
    EXPECT_NE(first, second);
    music->stopPlayEffect(static_cast<int>(first));
    EXPECT_FALSE(engine.audio().isEffectPlaying(first));
    EXPECT_TRUE(engine.audio().isEffectPlaying(second));
    const unsigned third = music->playEffect("wav/round1/fire.mp3", true);
    music->stopPlayEffect(-1);
    EXPECT_FALSE(engine.audio().isEffectPlaying(second));
    EXPECT_FALSE(engine.audio().isEffectPlaying(third));
}
