#include "engine/media/TextureCache.h"

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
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
    // A placeholder leaves the cache with the scene that showed it; the next scene asking for
    // the same bad picture gets a new one without a second error line.
    const auto reportOnce = [&](const std::string& why) {
        if (reportedFiles_.insert(path).second)
            logError("image \"%s\" %s", path.c_str(), why.c_str());
    };
    const FileUtils& files = Engine::get().files();
    const std::optional<std::uintmax_t> size = files.fileSize(path);
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string why;
    if (size && *size > limits::kMostPictureBytes) {
        reportOnce("is " + std::to_string(*size) + " bytes, over the limit of " +
                   std::to_string(limits::kMostPictureBytes));
    } else if (!(bytes = files.readBinary(path))) {
        reportOnce("cannot be read");
    } else if (!decoder_) {
        reportOnce("cannot be decoded: no image decoder installed");
    } else if (auto image = decoder_(*bytes, why)) {
        texture = make<Texture2D>(path, image->width, image->height, std::move(image->rgba));
    } else {
        reportOnce(why);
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
