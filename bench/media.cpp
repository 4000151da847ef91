// Costs of the media readers: decoding a page, laying out and rendering text, a particle frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Renderer.h"

namespace {

engine::Engine& engineWithResources(engine::Engine& engine) {
    engine.files().setSearchPaths(
        {TT_SOURCE_DIR "/Resources", TT_SOURCE_DIR "/tests/media/fixtures"});
    return engine;
}

// The cache is emptied in every pass, otherwise the second addImage() would find the page there
// and decode nothing. The emptying itself is timed too.
void DecodeTitleFontPage(benchmark::State& state) {
    engine::Engine engine;
    engineWithResources(engine);
    for (auto _ : state) {
        auto page = engine.textures().addImage("fonts/over.png");
        benchmark::DoNotOptimize(page.get());
        engine.textures().removeAllTextures();
    }
}
BENCHMARK(DecodeTitleFontPage)->Unit(benchmark::kMillisecond);

void LayOutTitle(benchmark::State& state) {
    engine::Engine engine;
    engineWithResources(engine);
    auto label = engine::LabelBMFont::create("", "fonts/over.fnt");
    bool flip = false;
    for (auto _ : state) {
        // The two texts take turns, starting with "Level Completed!" (16 characters, then 13), so
        // that no call sets the text the label already has.
        label->setString((flip = !flip) ? "Level Completed!" : "Level Failed!");
        benchmark::DoNotOptimize(label->glyphCount());
    }
}
BENCHMARK(LayOutTitle)->Unit(benchmark::kMicrosecond);

void RenderChineseTip(benchmark::State& state) {
    engine::Engine engine;
    engineWithResources(engine);
    auto warm = engine::LabelTTF::create("x", "", 24);  // opens the face once
    for (auto _ : state) {
        // A new label in each pass, so that no pass can reuse the picture rendered by the one
        // before.
        auto tip = engine::LabelTTF::create(
            "依次点击右边三个帆船中间的旗杆,把三个帆船弄沉后再点击最左边的帆船", "", 24, {380, 250},
            engine::TextAlignment::Left);
        benchmark::DoNotOptimize(tip->renderedTexture());
    }
}
BENCHMARK(RenderChineseTip)->Unit(benchmark::kMillisecond);

// Times one update and one draw of a pool whose size is the benchmark's argument.
void ParticleFrame(benchmark::State& state) {
    engine::Engine engine;
    engineWithResources(engine);
    engine::ParticleConfig config;
    config.maxParticles = static_cast<int>(state.range(0));
    config.life = 1;
    config.emissionRate = 0;  // one life's worth of the pool: the pool stays full
    config.speed = 50;
    config.speedVariance = 20;
    config.angleVariance = 180;
    auto system = engine::ParticleSystem::createWithConfig(config, nullptr);
    // 120 steps of 1/60 s make two seconds, twice the particle life. By then the first particles
    // have died and been replaced, so timing starts with mixed ages instead of a pool still
    // filling.
    for (int frame = 0; frame < 120; ++frame)
        system->update(1.f / 60);
    engine::NullRenderer renderer;
    for (auto _ : state) {
        system->update(1.f / 60);
        system->draw(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
    }
    // Read after the loop, so the report shows whether the pool really was as full as the argument
    // asks.
    state.counters["particles"] = static_cast<double>(system->particleCount());
}
BENCHMARK(ParticleFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
