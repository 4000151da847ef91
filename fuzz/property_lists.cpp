// Sprite sheets and particle files: both are XML property lists read from disk.
#include "FuzzSupport.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    engine::Engine& engine = fuzz::quietEngine();
    const std::string path = fuzz::writeInput("fuzz.plist", data, size);
    engine.spriteFrames().addSpriteFramesWithFile(path);
    engine.spriteFrames().removeSpriteFrames();
    if (auto particles = engine::ParticleSystem::create(path)) {
        particles->update(1.0f / 60);
        particles->update(0.5f);
    }
    return 0;
}
