// What is heard, as SDL's disk driver writes it: the game's own title music with its loudest
// effects on top stays under -1 dBFS, and muting silences music and effects alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"

namespace {

// The mix as the device gets it: 32-bit floats, two channels at 44.1 kHz.
constexpr double kSamplesPerSecond = 44100.0 * 2;

// An engine whose sound goes to a file instead of a device; the shipped sounds are found.
class HeardMix : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        engine_.emplace();
        engine_->files().addSearchPath(TT_SOURCE_DIR "/Resources");
    }
    void TearDown() override {
        engine_.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    engine::AudioEngine& audio() { return engine_->audio(); }

    // Lets the device play for `seconds` of real time (the disk driver keeps its pace).
    static void listen(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    // Ends the engine, which closes the file, and reads what was heard.
    std::vector<float> heard() {
        engine_.reset();
        std::ifstream in(file_, std::ios::binary);
        std::vector<float> samples(std::filesystem::file_size(file_) / sizeof(float));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(float)));
        return samples;
    }
    static float peak(const std::vector<float>& samples, size_t from, size_t to) {
        float loudest = 0;
        for (size_t i = from; i < std::min(to, samples.size()); ++i)
            loudest = std::max(loudest, std::abs(samples[i]));
        return loudest;
    }

    const test_support::ScratchFolder folder_{"tt-mix"};
    const std::filesystem::path file_ = folder_.path / "heard.raw";
    std::optional<engine::Engine> engine_;
};

TEST_F(HeardMix, TheTitleMusicWithItsLoudestEffectsOnTopNeverPassesTheCeiling) {
    audio().playBackgroundMusic("wav/welback.mp3", true);
    ASSERT_FALSE(audio().isSilent()) << "the disk driver did not open";
    // The click over the music (each peaks near -2 dBFS), then everything the title and the
    // intro play at once, started again and again so that peaks meet.
    for (int round = 0; round < 6; ++round) {
        audio().playEffect("wav/menuSelect.mp3", false);
        listen(0.1);
        if (round % 2 == 1) {
            audio().playEffect("wav/poof.mp3", false);
            audio().playEffect("wav/laugh2.mp3", false);
            audio().playEffect("wav/menuSelect.mp3", false);
        }
        listen(0.15);
    }
    const std::vector<float> samples = heard();
    ASSERT_GT(samples.size(), kSamplesPerSecond);
    const float loudest = peak(samples, 0, samples.size());
    EXPECT_LE(loudest, 0.89f) << "-1 dBFS is the ceiling";
    EXPECT_GT(loudest, 0.3f) << "the music and the effects are heard at a fair level";
}

TEST_F(HeardMix, MutingSilencesMusicAndEffectsWhileTheyPlayOn) {
    audio().setMuted(true);
    audio().playBackgroundMusic("wav/welback.mp3", true);
    const unsigned laugh = audio().playEffect("wav/laugh2.mp3", true);
    listen(0.6);
    EXPECT_TRUE(audio().isMuted());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(laugh));
    audio().setMuted(false);
    listen(0.6);
    const std::vector<float> samples = heard();
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * kSamplesPerSecond); };
    EXPECT_EQ(peak(samples, 0, at(0.4)), 0.0f);
    EXPECT_GT(peak(samples, at(0.9), samples.size()), 0.1f);
}

}  // namespace
