// "Sprite": a picture file or a sprite frame, which may be flipped.
#include "engine/scene/Sprite.h"
#include "layout/kinds/KindLoader.h"

namespace engine::kinds {
namespace {

class SpriteLoader final : public KindLoader<Sprite> {
  protected:
    void applyContentTo(Sprite& sprite, NodeProperties& properties) override {
        const Json* image = properties.find("image");
        const Json* frame = properties.find("frame");
        std::string name;
        // Having both is reported but does not stop the loading: the image wins if its value reads
        // as a string, otherwise the frame is tried.
        if (image && frame)
            properties.error("frame", "a sprite shows an \"image\" or a \"frame\", not both");
        if (image && properties.readString("image", *image, name)) {
            sprite.setDisplayFrame(properties.imageFrame(name));
        } else if (frame && properties.readString("frame", *frame, name)) {
            sprite.setDisplayFrame(properties.frameNamed("frame", name));
        }
    }
    bool applyPropertyTo(Sprite& sprite, std::string_view key, const Json& value,
                         NodeProperties& properties) override {
        bool flag = false;
        if (key == "flipX" || key == "flipY") {
            // A value that readBool rejects leaves the flip unchanged, yet the key still counts as
            // handled.
            if (properties.readBool(key, value, flag))
                key == "flipX" ? sprite.setFlipX(flag) : sprite.setFlipY(flag);
            return true;
        }
        // Already read by applyContentTo; claiming the keys here keeps KindLoader from passing
        // them to applyNodeProperty.
        return key == "image" || key == "frame";  // the content
    }
};

}  // namespace

Ref<NodeLoader> spriteLoader() {
    return make<SpriteLoader>();
}

}  // namespace engine::kinds
