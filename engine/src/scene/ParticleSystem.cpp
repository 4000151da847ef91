#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    // Reading particle files comes with the property-list reader.
    logError("particle file \"%s\" cannot be read", plistPath.c_str());
    return nullptr;
}

Ref<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                     Ref<Texture2D> texture) {
    auto system = make<ParticleSystem>();
    system->config_ = config;
    system->texture_ = std::move(texture);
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
    particles_.clear();
}

void ParticleSystem::emit() {}

void ParticleSystem::update(float) {}

void ParticleSystem::draw(Renderer&, const AffineTransform&, Color4B) {}

}  // namespace engine
