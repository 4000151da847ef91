#include "engine/media/SpriteFrameCache.h"

#include "engine/core/Log.h"

namespace engine {

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    // Reading sheets comes with the property-list reader.
    logError("sprite sheet \"%s\" cannot be read", plistPath.c_str());
    return false;
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, Ref<SpriteFrame> frame) {
    if (frame)
        frame->setName(name);
    frames_[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
