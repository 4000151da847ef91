// Particle systems on the fixed clock: emission counts, world-space trails, auto-removal.
#include "MediaFixture.h"
#include "engine/scene/ParticleSystem.h"

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Ref;
using engine::Vec2;

class ParticleTest : public MediaTest {
  protected:
    /// A system added to a running scene; it updates from the next frame on.
    Ref<ParticleSystem> onStage(Ref<ParticleSystem> system) {
        scene->addChild(system);
        return system;
    }
    static ParticleConfig steady(float rate, float duration, float life) {
        ParticleConfig config;
        config.maxParticles = 1000;
        config.emissionRate = rate;
        config.duration = duration;
        config.life = life;
        return config;
    }
    Ref<engine::Scene> scene = runScene();
};

TEST_F(ParticleTest, FileIsRead) {
    auto system = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(system);
    const ParticleConfig& c = system->config();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 30);
    EXPECT_FLOAT_EQ(c.life, 0.25f);
    EXPECT_FLOAT_EQ(c.angleVariance, 30);
    EXPECT_EQ(c.gravity, (Vec2{0, -100}));
    EXPECT_EQ(c.sourcePositionVariance, (Vec2{4, 4}));
    EXPECT_FLOAT_EQ(c.endSize, 2);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_EQ(c.blend, engine::BlendMode::Additive);  // destination factor GL_ONE
    EXPECT_EQ(c.textureFile, "spark.png");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticleTest, BadFilesGiveNoSystemAndNameTheFile) {
    for (const char* path : {"point-missing.plist", "broken_particles.plist", "corrupt.png"}) {
        SCOPED_TRACE(path);
        errors.clear();
        EXPECT_FALSE(ParticleSystem::create(path));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errorsMentioning(path), 1);
    }
}

// Found by the fuzzer: a rate so large that counting the frame's particles down one by one
// never ended, a pool size too large for any memory, a blend factor past any int, and such a
// rate of particles without a life.
TEST_F(ParticleTest, AbsurdRatesAndPoolsStayWithinTheLimit) {
    auto system = ParticleSystem::create("fuzz/emission_rate_beyond_float_steps.plist");
    ASSERT_TRUE(system);
    onStage(system);
    clock.step(3);
    EXPECT_EQ(system->particleCount(), static_cast<size_t>(system->config().maxParticles));

    errors.clear();
    auto pool = ParticleSystem::create("fuzz/pool_beyond_int.plist");
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->config().maxParticles, engine::kMostParticles);
    EXPECT_EQ(errorsMentioning("fuzz/pool_beyond_int.plist"), 1);

    // A blend factor past any int is no additive blend.
    auto blend = ParticleSystem::create("fuzz/blend_factor_beyond_int.plist");
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->config().blend, engine::BlendMode::Normal);

    ParticleConfig huge = steady(3e38f, -1, 1);
    huge.maxParticles = engine::kMostParticles;
    auto flood = onStage(ParticleSystem::createWithConfig(huge, nullptr));
    clock.step(2);
    EXPECT_EQ(flood->particleCount(), static_cast<size_t>(engine::kMostParticles));

    // Particles that die at birth leave their room free; a frame still tries no more of them
    // than the room holds.
    auto stillborn = onStage(ParticleSystem::createWithConfig(steady(3e38f, -1, -1), nullptr));
    clock.step(2);
    EXPECT_EQ(stillborn->particleCount(), 0u);
}

TEST_F(ParticleTest, EmitsRateTimesTime) {
    struct Case {
        const char* what;
        ParticleConfig config;
        int frames;
        size_t alive;
    };
    ParticleConfig capped = steady(60, -1, 10);
    capped.maxParticles = 25;
    const Case cases[] = {
        {"30 a second for 0.5 s", steady(30, -1, 10), 30, 15},
        {"60 a second for 1 s", steady(60, -1, 10), 60, 60},
        {"emission stops after its duration", steady(60, 0.25f, 10), 60, 15},
        {"particles die after their life", steady(60, -1, 0.5f), 90, 30},
        {"the pool caps the count", capped, 60, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto system = onStage(ParticleSystem::createWithConfig(c.config, nullptr));
        clock.step(c.frames);
        EXPECT_EQ(system->particleCount(), c.alive);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, RateDefaultsToOneLifeOfThePool) {
    ParticleConfig config = steady(0, -1, 2);
    config.maxParticles = 50;
    auto system = onStage(ParticleSystem::createWithConfig(config, nullptr));
    EXPECT_FLOAT_EQ(system->config().emissionRate, 25);
    clock.step(120);
    EXPECT_EQ(system->particleCount(), 50u);
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    // Still particles, so each one marks the emitter's position at its birth.
    auto system = onStage(ParticleSystem::createWithConfig(steady(60, -1, 10), nullptr));
    system->setPosition(100, 100);
    clock.step(10);
    system->setPosition(500, 300);
    clock.step(10);
    RecordingRenderer renderer;
    scene->visit(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
    ASSERT_EQ(renderer.quads.size(), 20u);
    int atFirst = 0, atSecond = 0;
    for (const auto& quad : renderer.quads) {
        atFirst += quad.centre() == Vec2{100, 100};
        atSecond += quad.centre() == Vec2{500, 300};
    }
    EXPECT_EQ(atFirst, 10);
    EXPECT_EQ(atSecond, 10);
}

TEST_F(ParticleTest, SameSeedSameBurst) {
    const auto drawnAfter = [&](unsigned seed) {
        auto system = onStage(ParticleSystem::create("burst.plist"));
        system->setSeed(seed);
        system->setPosition(480, 320);
        clock.step(12);
        RecordingRenderer renderer;
        system->visit(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
        system->removeFromParent();
        std::vector<Vec2> centres;
        for (const auto& quad : renderer.quads)
            centres.push_back(quad.centre());
        return centres;
    };
    const std::vector<Vec2> first = drawnAfter(7);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(drawnAfter(7), first);
    EXPECT_NE(drawnAfter(8), first);
}

TEST_F(ParticleTest, FinishedSystemRemovesItselfOnce) {
    auto burst = ParticleSystem::create("burst.plist");
    burst->setAutoRemoveOnFinish(true);
    engine::WeakRef<ParticleSystem> watch(burst);
    scene->addChild(burst);
    burst = nullptr;  // the scene holds it alone, as a round's trail is held
    clock.step(30);   // 0.5 s: still emitting
    ASSERT_FALSE(watch.expired());
    EXPECT_GT(watch.get()->particleCount(), 0u);
    clock.step(20);  // the last particles live 0.25 s past the end of emission
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    clock.step(5);
}

TEST_F(ParticleTest, KeptTrailLeavesItsParentButStaysValid) {
    // A round keeps a counted reference to its trail and may remove it again later.
    auto trail = onStage(ParticleSystem::create("burst.plist"));
    trail->setAutoRemoveOnFinish(true);
    clock.step(60);
    EXPECT_EQ(trail->getParent(), nullptr);
    EXPECT_FALSE(trail->isActive());
    trail->removeFromParent();  // a second removal does nothing
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
