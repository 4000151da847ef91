#include "engine/media/TextureCache.h"

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/media/Font.h"
#include "media/ImageDecoder.h"

namespace engine {

TextureCache::TextureCache() : decoder_(decodeImage) {}
TextureCache::~TextureCache() = default;

Ref<Texture2D> makePlaceholderTexture(const std::string& path) {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> magenta(kSide * kSide * 4);
    for (size_t i = 0; i < magenta.size(); i += 4) {
        magenta[i] = 255;
        magenta[i + 1] = 0;
        magenta[i + 2] = 255;
        magenta[i + 3] = 255;
    }
    auto texture = make<Texture2D>(path, kSide, kSide, std::move(magenta));
    texture->markPlaceholder();
    return texture;
}

Ref<Texture2D> TextureCache::addImage(const std::string& path) {
    if (auto found = textureForKey(path))
        return found;
    Ref<Texture2D> texture;
    auto bytes = Engine::get().files().readBinary(path);
    if (!bytes) {
        logError("image \"%s\" cannot be read", path.c_str());
    } else if (!decoder_) {
        logError("image \"%s\" cannot be decoded: no image decoder installed", path.c_str());
    } else if (auto image = decoder_(*bytes)) {
        texture = make<Texture2D>(path, image->width, image->height, std::move(image->rgba));
    } else {
        logError("image \"%s\" is not a picture that can be decoded", path.c_str());
    }
    if (!texture)
        texture = makePlaceholderTexture(path);
    textures_[path] = texture;
    return texture;
}

Ref<Texture2D> TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Ref<Texture2D> texture) {
    textures_[key] = std::move(texture);
}

void TextureCache::removeUnusedTextures() {
    // Bitmap fonts that no label shows hold their pages: let them go first.
    if (Engine::exists())
        Engine::get().fonts().removeUnusedFonts();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

size_t TextureCache::memoryBytes() const {
    size_t total = 0;
    for (const auto& [path, texture] : textures_)
        total += texture->memoryBytes();
    return total;
}

}  // namespace engine
