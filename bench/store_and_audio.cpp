// What saving progress and starting sounds cost: a flush of the game's whole record (the
// fsyncs dominate), a lookup of one key, and playing and stopping an effect on the silent mixer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "RoundSceneMgr.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;

// The full record of a finished game: every round opened and passed, bulbs and first-run flag.
void fillRecord(engine::KeyValueStore& store) {
    for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round) {
        store.setBool("round" + std::to_string(round), true);
        store.setBool("roundpass" + std::to_string(round), true);
    }
    store.setInt("titpkey", 3);
    store.setBool("bonce", true);
}

// mkdtemp() writes the final name over the X's in place, which is why it gets the string's own
// buffer. The result is empty if the folder could not be made.
std::string makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "tt-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void FlushWholeRecord(benchmark::State& state) {
    const std::string folder = makeFolder();
    {
        // The inner block ends the store's life before its folder is removed.
        engine::KeyValueStore store(folder + "/store.txt");
        fillRecord(store);
        int bulbs = 0;
        for (auto _ : state) {
            // A new value in each pass, so that every flush has a change to save.
            store.setInt("titpkey", ++bulbs);
            store.flush();
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(FlushWholeRecord)->Unit(benchmark::kMicrosecond);

void ReadOneKey(benchmark::State& state) {
    const std::string folder = makeFolder();
    {
        engine::KeyValueStore store(folder + "/store.txt");
        fillRecord(store);
        for (auto _ : state)
            benchmark::DoNotOptimize(store.getBool("roundpass17", false));
    }
    fs::remove_all(folder);
}
BENCHMARK(ReadOneKey);

// The effect is preloaded before timing starts, so the loop holds only play and stop. Each pass
// stops the very sound it started, so sounds do not pile up.
void PlayAndStopEffect(benchmark::State& state) {
    engine::Engine engine;
    engine.files().addSearchPath(TT_SOURCE_DIR "/tests/audio");
    engine.audio().setOutput(engine::AudioOutput::Silent);
    engine.audio().preloadEffect("tone.mp3");
    for (auto _ : state)
        engine.audio().stopEffect(engine.audio().playEffect("tone.mp3", false));
}
BENCHMARK(PlayAndStopEffect)->Unit(benchmark::kMicrosecond);

void PreloadAndUnloadEffect(benchmark::State& state) {
    engine::Engine engine;
    engine.files().addSearchPath(TT_SOURCE_DIR "/tests/audio");
    engine.audio().setOutput(engine::AudioOutput::Silent);
    // Unloading in each pass makes the next preload start afresh; a pass therefore times the pair.
    for (auto _ : state) {
        engine.audio().preloadEffect("tone.mp3");
        engine.audio().unloadEffect("tone.mp3");
    }
}
BENCHMARK(PreloadAndUnloadEffect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
