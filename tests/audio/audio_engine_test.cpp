// The audio engine on the silent mixer: effect ids, stopping, background music, unloading and
// files that cannot be played, as the recording observer and the engine's own state show them.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/CapturedLog.h"
#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"

namespace {
using engine::AudioOp;

// An engine whose audio plays silently, finds the fixtures, and is overheard.
class AudioTest : public ::testing::Test {
  protected:
    // The search path lets tests name a fixture by bare file name, and the silent output is chosen
    // before any test body can play something. The observer goes in last, so a test's record
    // starts with its own first request.
    void SetUp() override {
        engine_.files().addSearchPath(TT_TEST_DIR);
        audio().setOutput(engine::AudioOutput::Silent);
        audio().setObserver(&recorder_);
    }
    // Members are destroyed in reverse order, so recorder_ goes before engine_. Detaching it here
    // keeps the engine from holding a pointer to a dead observer while it shuts down.
    void TearDown() override { audio().setObserver(nullptr); }
    engine::AudioEngine& audio() { return engine_.audio(); }
    // Needs at least one recorded call, as back() on an empty list is undefined; after
    // recorder_.clear() another request must come first. Queries such as isEffectPlaying leave no
    // record, so they may stand between a request and this check.
    const engine::AudioRecorder::Call& lastCall() const { return recorder_.calls().back(); }

    engine::Engine engine_;
    engine::AudioRecorder recorder_;
    test_support::CapturedLog errors_{engine::LogPriority::Error};
};

TEST_F(AudioTest, EffectsGetDistinctIncreasingIdsAndTheObserverHearsThem) {
    ASSERT_TRUE(audio().preloadEffect("tone.mp3"));
    EXPECT_TRUE(audio().isSilent());
    const unsigned first = audio().playEffect("tone.mp3", false);
    const unsigned second = audio().playEffect("chirp.mp3", true);  // decoded on first play
    const unsigned third = audio().playEffect("tone.mp3", true);
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_TRUE(audio().isEffectLoaded("chirp.mp3"));

    const auto& calls = recorder_.calls();
    // One preload and three plays make four. The decoding of chirp.mp3 on its first play adds no
    // preload record of its own. Asserting the size also keeps the indexing below in range.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, AudioOp::PreloadEffect);
    EXPECT_EQ(calls[0].path, "tone.mp3");
    EXPECT_TRUE(calls[0].succeeded);
    // Path, loop flag and returned id of each play, in the order they were started.
    const std::vector<std::tuple<std::string, bool, unsigned>> plays = {
        {"tone.mp3", false, first}, {"chirp.mp3", true, second}, {"tone.mp3", true, third}};
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        // The preload sits at index 0, so play i is found at i + 1: plays[0] is compared with
        // calls[1].
        EXPECT_EQ(calls[i + 1].op, AudioOp::PlayEffect);
        EXPECT_EQ(calls[i + 1].path, std::get<0>(plays[i]));
        EXPECT_EQ(calls[i + 1].loop, std::get<1>(plays[i]));
        EXPECT_EQ(calls[i + 1].effectId, std::get<2>(plays[i]));
        EXPECT_TRUE(calls[i + 1].succeeded);
    }
    EXPECT_TRUE(errors_.lines().empty());
}

TEST_F(AudioTest, StoppingOneEffectLeavesTheOthersPlaying) {
    // a and b play the same file, so the stop has to go by id and not by path. All the effects
    // loop, so none can end by itself and blur the result.
    const unsigned a = audio().playEffect("tone.mp3", true);
    const unsigned b = audio().playEffect("tone.mp3", true);
    const unsigned c = audio().playEffect("chirp.mp3", true);
    audio().stopEffect(b);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_FALSE(audio().isEffectPlaying(b));
    EXPECT_TRUE(audio().isEffectPlaying(c));
    EXPECT_EQ(lastCall().op, AudioOp::StopEffect);
    EXPECT_EQ(lastCall().effectId, b);
    EXPECT_TRUE(lastCall().succeeded);

    // A stale id stops nothing, even once its mixer channel plays another effect.
    const unsigned d = audio().playEffect("tone.mp3", true);
    audio().stopEffect(b);
    EXPECT_FALSE(lastCall().succeeded);
    // 0 is what playEffect returns when it fails, so a caller may hand it back here; it is
    // recorded as a stop that did not succeed.
    audio().stopEffect(0);
    EXPECT_FALSE(lastCall().succeeded);
    EXPECT_TRUE(audio().isEffectPlaying(d));
    EXPECT_TRUE(audio().isEffectPlaying(a));
}

TEST_F(AudioTest, StopAllEffectsStopsEveryOneAndIdsKeepCountingUp) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(audio().playEffect("tone.mp3", true));
    audio().stopAllEffects();
    for (unsigned id : ids)
        EXPECT_FALSE(audio().isEffectPlaying(id)) << id;
    EXPECT_EQ(lastCall().op, AudioOp::StopAllEffects);
    EXPECT_TRUE(lastCall().succeeded);
    // Ids rise with each play, so ids.back() is the highest handed out so far. Stopping everything
    // must not restart the count, or an old id could name a new effect.
    EXPECT_GT(audio().playEffect("tone.mp3", false), ids.back());
}

TEST_F(AudioTest, MoreEffectsThanMixerChannelsAllPlay) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 80; ++i)
        ids.push_back(audio().playEffect("chirp.mp3", true));
    // Checked only after all 80 have started: an early effect that lost its channel to a later one
    // would show up here, and looping rules out a natural end.
    for (unsigned id : ids)
        EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
}

TEST_F(AudioTest, BackgroundMusicIsReplacedAndStoppedButStaysLoaded) {
    ASSERT_TRUE(audio().preloadBackgroundMusic("tone.mp3"));
    ASSERT_TRUE(audio().preloadBackgroundMusic("chirp.mp3"));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    audio().playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().backgroundMusicPath(), "tone.mp3");
    // Started with no stop in between, so the play itself has to replace the current track.
    audio().playBackgroundMusic("chirp.mp3", true);
    EXPECT_EQ(audio().backgroundMusicPath(), "chirp.mp3");

    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().backgroundMusicPath(), "");
    EXPECT_TRUE(audio().isBackgroundMusicLoaded("chirp.mp3"));
    EXPECT_TRUE(audio().isBackgroundMusicLoaded("tone.mp3"));

    // With the record emptied, the size check below counts this play alone: starting a loaded
    // track reports one call, with no extra preload or stop.
    recorder_.clear();
    audio().playBackgroundMusic("chirp.mp3", false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    ASSERT_EQ(recorder_.calls().size(), 1u);
    EXPECT_EQ(lastCall().op, AudioOp::PlayMusic);
    EXPECT_EQ(lastCall().path, "chirp.mp3");
    EXPECT_FALSE(lastCall().loop);
    EXPECT_TRUE(lastCall().succeeded);
    // Music and effects are apart: stopping every effect leaves the track alone.
    audio().stopAllEffects();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioTest, UnloadingAnEffectStopsItAndAnotherPlayDecodesItAgain) {
    const unsigned playing = audio().playEffect("tone.mp3", true);
    const unsigned other = audio().playEffect("chirp.mp3", true);
    audio().unloadEffect("tone.mp3");
    EXPECT_TRUE(lastCall().succeeded);
    EXPECT_FALSE(audio().isEffectLoaded("tone.mp3"));
    EXPECT_FALSE(audio().isEffectPlaying(playing));
    EXPECT_TRUE(audio().isEffectPlaying(other));

    audio().unloadEffect("tone.mp3");  // not loaded any more: harmless
    EXPECT_FALSE(lastCall().succeeded);

    const unsigned again = audio().playEffect("tone.mp3", true);
    // other is the highest id so far, so passing it shows that unloading a sound does not make its
    // old id available again.
    EXPECT_GT(again, other);
    EXPECT_TRUE(audio().isEffectPlaying(again));
    EXPECT_TRUE(audio().isEffectLoaded("tone.mp3"));
}

// A file that is missing or is no sound: one error line naming it, however often it is asked
// for, and neutral answers.
TEST_F(AudioTest, AFileThatCannotBePlayedIsReportedOnceAndAnsweredNeutrally) {
    for (const char* path : {"wav/missing.mp3", "broken.mp3"}) {
        SCOPED_TRACE(path);
        errors_.clear();
        // A good track plays first so that the failed music request further down has something it
        // could wrongly replace.
        audio().playBackgroundMusic("tone.mp3", true);

        EXPECT_FALSE(audio().preloadEffect(path));
        EXPECT_EQ(audio().playEffect(path, false), 0u);
        EXPECT_EQ(audio().playEffect(path, true), 0u);
        EXPECT_FALSE(lastCall().succeeded);
        EXPECT_FALSE(audio().preloadBackgroundMusic(path));
        audio().playBackgroundMusic(path, true);
        EXPECT_FALSE(lastCall().succeeded);

        EXPECT_EQ(audio().backgroundMusicPath(), "tone.mp3");
        EXPECT_FALSE(audio().isEffectLoaded(path));
        // Five requests failed, three for effects and two for music, yet they share one line: the
        // report is made once per file, not once per kind of use.
        ASSERT_EQ(errors_.lines().size(), 1u);
        EXPECT_NE(errors_.lines()[0].find(path), std::string::npos) << errors_.lines()[0];
    }
}

// A game sound cut in half still decodes frame by frame; the length its encoder wrote into its
// first frame gives it away, and the cut file is answered like any bad one. The whole file plays.
TEST_F(AudioTest, ASoundCutOffIsReportedAndItsWholeFilePlays) {
    const test_support::ScratchFolder scratch("twenty-audio-test");
    const std::filesystem::path& folder = scratch.path;
    std::ifstream whole(TT_SOURCE_DIR "/Resources/wav/round1/fire.mp3", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    // A file that failed to open would leave bytes empty, and both copies below would then be
    // empty too.
    ASSERT_GT(bytes.size(), 1000u);
    // The temporary stream is closed at the end of the statement, so the copy is complete on disk
    // before the engine opens it.
    std::ofstream(folder / "whole.mp3", std::ios::binary) << bytes;
    std::ofstream(folder / "cut.mp3", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    engine_.files().addSearchPath(folder.string());

    EXPECT_NE(audio().playEffect("whole.mp3", false), 0u);
    EXPECT_TRUE(audio().preloadBackgroundMusic("whole.mp3"));
    // Nothing logged so far, so the single line expected below can only come from the cut file.
    EXPECT_TRUE(errors_.lines().empty());

    EXPECT_EQ(audio().playEffect("cut.mp3", false), 0u);
    audio().playBackgroundMusic("cut.mp3", true);
    EXPECT_FALSE(lastCall().succeeded);
    ASSERT_EQ(errors_.lines().size(), 1u);
    EXPECT_NE(errors_.lines()[0].find("cut.mp3"), std::string::npos) << errors_.lines()[0];
    EXPECT_NE(errors_.lines()[0].find("cut off"), std::string::npos) << errors_.lines()[0];
}

// A little-endian field of a WAV.
std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// A 24-byte chunk: 8 bytes of header and 16 of fields for 16-bit PCM. Two channels at 44100 give
// 176400 bytes a second and 4 bytes a sample frame.
std::string wavFormat(std::uint32_t channels, std::uint32_t rate) {
    return "fmt " + littleEndian(16, 4) + littleEndian(1, 2) + littleEndian(channels, 2) +
           littleEndian(rate, 4) + littleEndian(rate * channels * 2, 4) +
           littleEndian(channels * 2, 2) + littleEndian(16, 2);
}

// The RIFF size leaves out its own 8-byte header: for one.wav it is 4 + 24 + 4008 = 4036, in a
// file of 4044 bytes.
std::string wav(const std::string& chunks) {
    const std::string body = "WAVE" + chunks;
    return "RIFF" + littleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// Files whose length the headers would tell one way while the mixer decodes them another (a WAV
// with two format chunks played 2,400 s), or of a format the game does not ship (a tracker module
// behind an MPEG frame header made 4 GB): one line naming what they are, and silence.
TEST_F(AudioTest, SoundsTheMixerWouldReadAnotherWayAreRefused) {
    const test_support::ScratchFolder scratch("twenty-audio-test");
    engine_.files().addSearchPath(scratch.path.string());
    // The same 4000 bytes last about 0.02 s as 44.1 kHz stereo but 40 s as 50 Hz mono, so in
    // two-formats.wav the length depends on which format chunk is believed.
    const std::string samples = "data" + littleEndian(4000, 4) + std::string(4000, '\0');
    // The explicit lengths keep the zero bytes. 4 + 1076 puts "M.K." at offset 1080, where a
    // tracker module carries its signature.
    std::string module = std::string("\xff\xe5\x10\xc0", 4) + std::string(1076, '\0') + "M.K.";
    module += std::string(1024, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* why;  // empty: it plays
    } cases[] = {
        {"one.wav", wav(wavFormat(2, 44100) + samples), ""},
        {"two-formats.wav", wav(wavFormat(1, 50) + wavFormat(2, 44100) + samples),
         "is a WAV file with two format chunks"},
        {"two-data.wav", wav(wavFormat(2, 44100) + samples + samples),
         "is a WAV file with two data chunks"},
        {"module.mp3", module, "is a tracker module; only MP3 and WAV sounds are read"},
        {"vorbis.mp3", "OggS" + std::string(200, '\0'), "is an Ogg sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        std::ofstream(scratch.path / c.name, std::ios::binary) << c.bytes;
        const unsigned id = audio().playEffect(c.name, false);
        if (!*c.why) {
            EXPECT_NE(id, 0u);
            EXPECT_TRUE(errors_.lines().empty());
            continue;
        }
        EXPECT_EQ(id, 0u);
        // The same file asked for as music must be refused as well, without adding a second error
        // line.
        audio().playBackgroundMusic(c.name, false);
        EXPECT_FALSE(lastCall().succeeded);
        ASSERT_EQ(errors_.lines().size(), 1u);
        EXPECT_NE(errors_.lines()[0].find(c.name), std::string::npos) << errors_.lines()[0];
        EXPECT_NE(errors_.lines()[0].find(c.why), std::string::npos) << errors_.lines()[0];
    }
}

}  // namespace
