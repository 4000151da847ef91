#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/media/TextureCache.h"
#include "media/PropertyList.h"

namespace engine {
namespace {

// The particle picture used when a file names none: a soft white dot.
constexpr const char* kDotTextureKey = "particle dot";

Ref<Texture2D> dotTexture() {
    TextureCache& cache = Engine::get().textures();
    if (auto cached = cache.textureForKey(kDotTextureKey))
        return cached;
    constexpr int kSide = 32;
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            const float falloff = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            const auto alpha = static_cast<std::uint8_t>(255 * falloff * falloff);
            std::fill_n(pixels.begin() + (y * kSide + x) * 4, 4, alpha);
        }
    }
    auto texture = make<Texture2D>(kDotTextureKey, kSide, kSide, std::move(pixels));
    cache.addTexture(kDotTextureKey, texture);
    return texture;
}

float number(const PlistValue& file, const char* key, float fallback) {
    return static_cast<float>(file.numberAt(key, fallback));
}

Color4F color(const PlistValue& file, const std::string& prefix, Color4F fallback) {
    return {number(file, (prefix + "Red").c_str(), fallback.r),
            number(file, (prefix + "Green").c_str(), fallback.g),
            number(file, (prefix + "Blue").c_str(), fallback.b),
            number(file, (prefix + "Alpha").c_str(), fallback.a)};
}

ParticleConfig readConfig(const PlistValue& file, const std::string& path) {
    ParticleConfig config;
    const float wanted = number(file, "maxParticles", 100);
    if (wanted > static_cast<float>(kMostParticles))
        logError(
            "particle file \"%s\" asks for %g particles, over the limit of %d; it gets that many",
            path.c_str(), wanted, kMostParticles);
    // NaN and negative counts come out as none.
    config.maxParticles =
        wanted > 0 ? static_cast<int>(std::min(wanted, static_cast<float>(kMostParticles))) : 0;
    config.duration = number(file, "duration", -1);
    config.sourcePositionVariance = {number(file, "sourcePositionVariancex", 0),
                                     number(file, "sourcePositionVariancey", 0)};
    config.speed = number(file, "speed", 0);
    config.speedVariance = number(file, "speedVariance", 0);
    config.angle = number(file, "angle", 90);
    config.angleVariance = number(file, "angleVariance", 0);
    config.gravity = {number(file, "gravityx", 0), number(file, "gravityy", 0)};
    config.life = number(file, "particleLifespan", 1);
    config.lifeVariance = number(file, "particleLifespanVariance", 0);
    config.startSize = number(file, "startParticleSize", 10);
    config.startSizeVariance = number(file, "startParticleSizeVariance", 0);
    config.endSize = number(file, "finishParticleSize", -1);
    config.endSizeVariance = number(file, "finishParticleSizeVariance", 0);
    config.startColor = color(file, "startColor", {1, 1, 1, 1});
    config.startColorVariance = color(file, "startColorVariance", {0, 0, 0, 0});
    config.endColor = color(file, "finishColor", {1, 1, 1, 0});
    config.endColorVariance = color(file, "finishColorVariance", {0, 0, 0, 0});
    // Designers save a rate, or leave it to be one life's worth of the pool (0 here).
    config.emissionRate = number(file, "emissionRate", 0);
    // Additive when asked outright, or when the destination factor is GL_ONE (1); the factor
    // stays a double, as any number a file holds would not fit an int (found by the fuzzer).
    const bool additive = file.booleanAt("blendAdditive", false) ||
                          std::trunc(file.numberAt("blendFuncDestination", 0)) == 1;
    config.blend = additive ? BlendMode::Additive : BlendMode::Normal;
    config.textureFile = file.stringAt("textureFileName");
    return config;
}

Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    std::string error;
    const std::optional<PlistValue> file = loadPropertyList(plistPath, error);
    if (!file || file->kind != PlistValue::Kind::Dictionary) {
        logError("particle file \"%s\" %s", plistPath.c_str(),
                 file ? "is malformed: the top level is not a dictionary" : error.c_str());
        return nullptr;
    }
    const ParticleConfig config = readConfig(*file, plistPath);
    Ref<Texture2D> texture =
        config.textureFile.empty()
            ? dotTexture()
            : Engine::get().textures().addImage(folderOf(plistPath) + config.textureFile);
    return createWithConfig(config, std::move(texture));
}

Ref<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                     Ref<Texture2D> texture) {
    auto system = make<ParticleSystem>();
    system->config_ = config;
    ParticleConfig& own = system->config_;
    if (own.emissionRate <= 0 && own.life > 0)
        own.emissionRate = static_cast<float>(own.maxParticles) / own.life;
    system->texture_ = texture ? std::move(texture) : dotTexture();
    system->particles_.reserve(static_cast<size_t>(std::max(config.maxParticles, 0)));
    return system;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    Engine::notePictureChange();
}

float ParticleSystem::randomMinus1To1() {
    // Drawn from the raw generator so the sequence is the same with every standard library.
    return static_cast<float>(random_()) / 4294967295.f * 2 - 1;
}

void ParticleSystem::emit(Vec2 emitter) {
    const ParticleConfig& c = config_;
    Particle p;
    p.position = emitter + Vec2{c.sourcePositionVariance.x * randomMinus1To1(),
                                c.sourcePositionVariance.y * randomMinus1To1()};
    p.timeLeft = std::max(c.life + c.lifeVariance * randomMinus1To1(), 0.f);
    const float angle = degreesToRadians(c.angle + c.angleVariance * randomMinus1To1());
    const float speed = c.speed + c.speedVariance * randomMinus1To1();
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.size = std::max(c.startSize + c.startSizeVariance * randomMinus1To1(), 0.f);
    const float endSize =
        c.endSize < 0 ? p.size : std::max(c.endSize + c.endSizeVariance * randomMinus1To1(), 0.f);
    const auto vary = [&](Color4F base, Color4F variance) {
        return clampColor(
            {base.r + variance.r * randomMinus1To1(), base.g + variance.g * randomMinus1To1(),
             base.b + variance.b * randomMinus1To1(), base.a + variance.a * randomMinus1To1()});
    };
    p.color = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.endColor, c.endColorVariance);
    const float perSecond = p.timeLeft > 0 ? 1 / p.timeLeft : 0;
    p.sizeDelta = (endSize - p.size) * perSecond;
    p.colorDelta = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond,
                    (end.b - p.color.b) * perSecond, (end.a - p.color.a) * perSecond};
    if (p.timeLeft > 0)
        particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Living particles move, and an active emitter adds more.
    if (active_ || !particles_.empty())
        Engine::notePictureChange();
    // Age the living particles; they move in world space, whatever the emitter does.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += config_.gravity * dt;
        p.position += p.velocity * dt;
        p.size = std::max(p.size + p.sizeDelta * dt, 0.f);
        p.color = clampColor({p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                              p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt});
        ++i;
    }

    if (active_) {
        // Only the part of the frame that lies within the emission time emits.
        float emitting = dt;
        if (config_.duration >= 0)
            emitting = std::min(dt, config_.duration - elapsed_);
        elapsed_ += dt;
        if (emitting > 0 && config_.emissionRate > 0) {
            const Vec2 emitter = convertToWorldSpace(getAnchorPointInPoints());
            const size_t capacity = static_cast<size_t>(std::max(config_.maxParticles, 0));
            emitCounter_ += emitting * config_.emissionRate;
            // A small tolerance keeps float steps from losing a particle at whole counts. No
            // more are emitted than there is room for, even when they die at birth and leave
            // the room free (found by the fuzzer: no life at a rate of 2^31 a second took
            // half a minute a frame).
            for (size_t room = capacity - std::min(capacity, particles_.size());
                 emitCounter_ >= 1 - 1e-4f && room > 0; --room) {
                emitCounter_ -= 1;
                emit(emitter);
            }
            // A full system drops the whole particles it had no room for. Done in one step, as
            // a huge rate would make counting them down one by one never end.
            if (emitCounter_ >= 1 - 1e-4f)
                emitCounter_ = std::max(0.f, emitCounter_ - std::floor(emitCounter_ + 1e-4f));
        }
        if (config_.duration >= 0 && elapsed_ >= config_.duration)
            stopSystem();
    }

    if (autoRemove_ && !active_ && particles_.empty() && getParent()) {
        // The scheduler holds this system for the length of the call, so it may leave now.
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform&, Color4B color) {
    if (!texture_ || particles_.empty() || color.a == 0)
        return;
    const Color4F tint = Color4F::from(color);
    for (const Particle& p : particles_) {
        const float alpha = p.color.a * tint.a;
        // Premultiplied, like every texture the renderer draws.
        const auto channel = [alpha](float value) {
            return static_cast<std::uint8_t>(
                std::lround(std::clamp(value * alpha, 0.f, 1.f) * 255));
        };
        const Color4B shade{channel(p.color.r * tint.r), channel(p.color.g * tint.g),
                            channel(p.color.b * tint.b),
                            static_cast<std::uint8_t>(std::lround(alpha * 255))};
        const float half = p.size / 2;
        const QuadVertex quad[4] = {
            {{p.position.x - half, p.position.y - half}, {0, 1}, shade},
            {{p.position.x + half, p.position.y - half}, {1, 1}, shade},
            {{p.position.x - half, p.position.y + half}, {0, 0}, shade},
            {{p.position.x + half, p.position.y + half}, {1, 0}, shade},
        };
        renderer.drawQuad(*texture_, quad, config_.blend);
    }
}

}  // namespace engine
