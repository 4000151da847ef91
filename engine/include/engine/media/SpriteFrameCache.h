// Sprite frames by name, filled from sprite sheets (an XML property list beside its picture).
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/media/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
  public:
    /// Adds every frame of the sheet at `plistPath`; its picture is the sheet's "textureFileName"
    /// (or the plist's name with .png). Returns false, with one error line naming the file, when
    /// the sheet cannot be read (once, however often a bad sheet is asked for).
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(const std::string& name, Ref<SpriteFrame> frame);
    /// The frame of that name, or null.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    size_t frameCount() const { return frames_.size(); }

  private:
    std::map<std::string, Ref<SpriteFrame>> frames_;
    std::set<std::string> reportedFiles_;
};

}  // namespace engine
