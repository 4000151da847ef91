// How fast the game's screens come up: each scene built from its shipped layout with a warm
// texture cache (a scene change must not drop a frame: under 16 ms), and the whole launch up to
// the first drawn title frame (under 300 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "AppDelegate.h"
#include "Finish.h"
#include "MainScene.h"
#include "RoundSceneMgr.h"
#include "SelectScene.h"
#include "VisibleRect.h"
#include "Welcom.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"

namespace {
namespace fs = std::filesystem;

struct FixedView : engine::GLView {
    engine::Size frameSize() const override { return {960, 640}; }
};

void prepare(engine::Engine& engine, const fs::path& save) {
    engine.files().setSearchPaths({TT_SOURCE_DIR "/Resources"});
    engine.files().setWritablePath(save.string());
    engine.audio().setOutput(engine::AudioOutput::Silent);
    VisibleRect::reset();
}

template <engine::Ref<engine::Scene> (*Build)()>
void BM_BuildScene(benchmark::State& state) {
    engine::setLogToStderr(false);
    const fs::path save = fs::temp_directory_path() / "twenty-bench-scenes";
    {
        engine::Engine engine;
        prepare(engine, save);
        engine.spriteFrames().addSpriteFramesWithFile("tps/transition.plist");
        engine::Ref<engine::Scene> warm = Build();  // loads its pictures: the cache is warm
        for (auto _ : state) {
            engine::Ref<engine::Scene> scene = Build();
            benchmark::DoNotOptimize(scene.get());
            if (!scene) state.SkipWithError("the scene could not be built");
        }
    }
    fs::remove_all(save);
    engine::setLogToStderr(true);
}

BENCHMARK(BM_BuildScene<MainScene::scene>)->Name("build/MainScene")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene<Welcom::scene>)->Name("build/Welcom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene<Welcom2::scene>)->Name("build/Welcom2")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene<SelectScene::scene>)->Name("build/SelectScene")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene<Finish::scene>)->Name("build/Finish")->Unit(benchmark::kMillisecond);

// Every round whose layout ships, built through the level registry.
void BM_BuildRound(benchmark::State& state, int index) {
    engine::setLogToStderr(false);
    const fs::path save = fs::temp_directory_path() / "twenty-bench-rounds";
    {
        engine::Engine engine;
        prepare(engine, save);
        engine.spriteFrames().addSpriteFramesWithFile("tps/transition.plist");
        engine::Ref<engine::Scene> warm = RoundSceneMgr::GetRoundScene(index);
        for (auto _ : state) {
            engine::Ref<engine::Scene> scene = RoundSceneMgr::GetRoundScene(index);
            benchmark::DoNotOptimize(scene.get());
            if (!scene) state.SkipWithError("the round could not be built");
        }
    }
    fs::remove_all(save);
    engine::setLogToStderr(true);
}

[[maybe_unused]] const bool roundsRegistered = [] {
    for (int index = 0; index < RoundSceneMgr::GetRoundNum(); ++index) {
        const std::string name = "Round" + std::to_string(index + 1);
        if (!fs::exists(TT_SOURCE_DIR "/Resources/ccb/" + name + "_960x640.ccbi")) continue;
        benchmark::RegisterBenchmark(("build/" + name).c_str(), BM_BuildRound, index)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// From nothing to the first title frame drawn offscreen: engine, GL context, launch, first
// frame. Each iteration starts cold (a fresh engine and texture cache).
void BM_LaunchToFirstTitleFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    const fs::path save = fs::temp_directory_path() / "twenty-bench-launch";
    for (auto _ : state) {
        engine::Engine engine;
        prepare(engine, save);
        FixedView view;
        engine.platform().setGLView(&view);
        auto target = engine::OffscreenTarget::create();
        if (!target) {
            state.SkipWithError("no offscreen GL context");
            break;
        }
        target->beginFrame();
        {
            engine::GlRenderer renderer;
            AppDelegate app;
            app.applicationDidFinishLaunching();
            renderer.beginFrame(engine.director());
            engine.director().drawFrame(1.0f / 60, &renderer);
            renderer.endFrame();
            target->readPixels();  // waits until the frame is really drawn
            engine.director().end();
            engine.director().drawFrame(1.0f / 60, nullptr);
        }
        target->endFrame();
    }
    fs::remove_all(save);
    engine::setLogToStderr(true);
}
BENCHMARK(BM_LaunchToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

BENCHMARK_MAIN();
