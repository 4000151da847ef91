// Sprite sheets and particle files: both are XML property lists read from disk.
#include "FuzzSupport.h"
#include "Mutations.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"

// Nests of dictionaries and arrays, and pool sizes at the limits.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return fuzz::mutateText(data, size, maxSize, seed,
                            {{"<dict><key>k</key>", "</dict>"}, {"<array>", "</array>"}});
}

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
