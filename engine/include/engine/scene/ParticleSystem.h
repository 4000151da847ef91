// A particle emitter read from a particle property list (.plist).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/media/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

/// What a particle file describes.
/// The most particles one system keeps alive, whatever its file asks for.
inline constexpr int kMostParticles = 10000;

struct ParticleConfig {
    int maxParticles = 100;   // a file may ask for at most kMostParticles
    float duration = -1;      // seconds of emission; -1 emits forever
    float emissionRate = 10;  // particles per second; 0 means maxParticles / life
    Vec2 sourcePositionVariance;
    float speed = 0, speedVariance = 0;
    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 gravity;
    float life = 1, lifeVariance = 0;
    float startSize = 10, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;  // -1: keep the start size
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    BlendMode blend = BlendMode::Normal;
    std::string textureFile;
};

class ParticleSystem : public Node {
  public:
    /// An emitter from a particle file; empty (with one error line) when it cannot be read.
    static Ref<ParticleSystem> create(const std::string& plistPath);
    static Ref<ParticleSystem> createWithConfig(const ParticleConfig& config,
                                                Ref<Texture2D> texture);
    std::string_view typeName() const override { return "ParticleSystem"; }

    const ParticleConfig& config() const { return config_; }
    /// Removes the system from its parent once emission has finished and all particles died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    /// Seeds the emitter's random draws (deterministic by default).
    void setSeed(unsigned seed) { random_.seed(seed); }

    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;

  private:
    struct Particle {
        Vec2 position;  // world space: particles stay where they were born as the node moves
        Vec2 velocity;
        float size, sizeDelta;
        Color4F color, colorDelta;
        float timeLeft;
    };
    /// Adds one particle at the emitter's world position (when its life is above zero).
    void emit(Vec2 emitter);
    /// The next draw of the emitter's generator, evenly spread over [-1, 1].
    float randomMinus1To1();

    ParticleConfig config_;
    Ref<Texture2D> texture_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    std::mt19937 random_{12345};
};

}  // namespace engine
