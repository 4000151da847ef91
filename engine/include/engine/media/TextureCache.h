// Textures by path. A picture is decoded once and shared by every sprite that shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/media/Texture2D.h"

namespace engine {

/// Decoded pixels of an image file: RGBA, premultiplied alpha, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class TextureCache {
  public:
    /// Decodes a file's bytes, or gives nothing with the reason in its second argument.
    using Decoder =
        std::function<std::optional<DecodedImage>(const std::vector<std::uint8_t>&, std::string&)>;

    TextureCache();
    ~TextureCache();

    /// The texture of an image asset, loaded on first use. A missing or unreadable picture, or
    /// one past the limits (limits::kMostPictureBytes, its declared size against
    /// mostTextureSide() and limits::kMostPicturePixels), gives a magenta placeholder and one
    /// error line naming the path (once, however often it is asked for).
    Ref<Texture2D> addImage(const std::string& path);
    /// The cached texture of `path`, or empty.
    Ref<Texture2D> textureForKey(const std::string& path) const;
    /// Caches a texture made in code under a key.
    void addTexture(const std::string& key, Ref<Texture2D> texture);
    /// Drops every texture that nothing but the cache still uses.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t textureCount() const { return textures_.size(); }
    /// Bytes of pixels held by the cached textures.
    size_t memoryBytes() const;

    /// Sets how image files are decoded (the media backend installs its decoder).
    void setDecoder(Decoder decoder) { decoder_ = std::move(decoder); }

  private:
    std::map<std::string, Ref<Texture2D>> textures_;
    std::set<std::string> reportedFiles_;
    Decoder decoder_;
};

/// A small magenta picture that stands in for one that could not be loaded.
Ref<Texture2D> makePlaceholderTexture(const std::string& path);

}  // namespace engine
