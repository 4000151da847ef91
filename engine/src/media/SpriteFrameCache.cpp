/*
 * Loads sprite sheets and keeps their frames in one table by name. A sheet's entries are first
 * parsed into plain records; only then is the texture fetched and one frame per record stored, all
 * sharing that texture. The table spans all sheets, so a later frame replaces an earlier one of
 * the same name.
 */
#include "engine/media/SpriteFrameCache.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/media/TextureCache.h"
#include "media/PropertyList.h"

namespace engine {
namespace {

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

/// Reads one frame entry; false with the reason in `error` when it is malformed.
bool readFrame(const std::string& name, const PlistValue& entry, ParsedFrame& frame,
               std::string& error) {
    if (entry.kind != PlistValue::Kind::Dictionary) {
        error = "frame \"" + name + "\" is not a dictionary";
        return false;
    }
    const std::vector<float> rect = numbersInString(entry.stringAt("frame"));
    // A missing "frame" entry arrives as an empty string, yields no numbers and is refused here.
    // "{{2,4},{32,16}}" gives x 2, y 4, width 32 and height 16; zero sizes pass.
    if (rect.size() != 4 || rect[2] < 0 || rect[3] < 0) {
        error = "frame \"" + name + "\" has no rectangle {{x,y},{w,h}}";
        return false;
    }
    frame.name = name;
    frame.rect = Rect{rect[0], rect[1], rect[2], rect[3]};
    frame.rotated = entry.booleanAt("rotated", false);
    const std::vector<float> offset = numbersInString(entry.stringAt("offset"));
    // The offset is optional: with any other count of numbers the default stays.
    if (offset.size() == 2)
        frame.offset = Vec2{offset[0], offset[1]};
    const std::vector<float> source = numbersInString(entry.stringAt("sourceSize"));
    frame.sourceSize = source.size() == 2 ? Size{source[0], source[1]} : frame.rect.size;
    return true;
}

std::string withPngExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "v1.2/hero" becomes "v1.2/hero.png" and
    // not "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    const auto fail = [&](const std::string& why) {
        // Each path is logged once, though every call tries the file again and returns false if it
        // still fails.
        if (reportedFiles_.insert(plistPath).second)
            logError("sprite sheet \"%s\" %s", plistPath.c_str(), why.c_str());
        return false;
    };
    std::string error;
    const std::optional<PlistValue> root = loadPropertyList(plistPath, error);
    if (!root)
        return fail(error);
    const PlistValue* frames = root->find("frames");
    if (!frames || frames->kind != PlistValue::Kind::Dictionary)
        return fail("is malformed: no \"frames\" dictionary");

    // Every frame is checked before any is added: a bad sheet adds nothing.
    std::vector<ParsedFrame> parsed(frames->keys.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (!readFrame(frames->keys[i], frames->values[i], parsed[i], error))
            return fail("is malformed: " + error);
    }

    std::string textureName;
    if (const PlistValue* metadata = root->find("metadata"))
        textureName = metadata->stringAt("textureFileName");
    // The name in the metadata is relative to the sheet: "ui/a.plist" naming "b.png" gives
    // "ui/b.png". Without one, the picture is "ui/a.png".
    const std::string texturePath =
        textureName.empty() ? withPngExtension(plistPath) : folderOf(plistPath) + textureName;
    // An unreadable picture gives a placeholder texture, so the frames are still added and the
    // call succeeds.
    Ref<Texture2D> texture = Engine::get().textures().addImage(texturePath);
    for (const ParsedFrame& frame : parsed) {
        addSpriteFrame(frame.name, SpriteFrame::create(texture, frame.rect, frame.rotated,
                                                       frame.offset, frame.sourceSize));
    }
    return true;
}

// A null frame is stored as well, and looking it up gives the same null as an unknown name.
void SpriteFrameCache::addSpriteFrame(const std::string& name, Ref<SpriteFrame> frame) {
    if (frame)
        frame->setName(name);
    frames_[name] = std::move(frame);
}

// The pointer is borrowed from the table: a caller that keeps it past a replacement or
// removeSpriteFrames() needs a reference of its own.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
