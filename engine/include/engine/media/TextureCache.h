// Textures by path. A picture is decoded once and shared by every sprite that shows it.
//
// Two sets of pictures: the plain one at one pixel per design unit, and the double one at two,
// in a folder beside each top folder ("image@2x/round1/bg.png" for "image/round1/bg.png"). The
// content scale (the screen's pixels per design unit) chooses: the double set from 1.5 up, for
// the pictures it has. Either way a texture keeps its design size, so nothing else changes.
// Where only one set may be there (a page downloads the one its screen shows), a picture the
// plain set lacks comes from the double one as well.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/InputLimits.h"
#include "engine/media/Texture2D.h"

namespace engine {

/// Decoded pixels of an image file: RGBA, premultiplied alpha, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// The pixels per design unit that pictures and text are drawn with on a screen of
/// `contentScale` pixels per design unit: 2 from 1.5 up, else 1.
float pictureScaleFor(float contentScale);
/// Where the double set keeps the picture of `path` ("image/a.png" -> "image@2x/a.png"); empty
/// for a path outside a folder.
std::string doubleSetPath(const std::string& path);

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();

    /// The texture of an image asset, loaded on first use and cached by its normalised path.
    /// A missing or unreadable picture, or one past the limits (limits::kMostPictureBytes, its
    /// declared size against mostTextureSide() and limits::kMostPicturePixels), gives a magenta
    /// placeholder and one error line naming the path (once, however often it is asked for).
    /// So does a picture that would take the cache past its budget (one line until pictures
    /// are let go).
    Ref<Texture2D> addImage(const std::string& path);
    /// The cached texture of `path` (normalised), or empty.
    Ref<Texture2D> textureForKey(const std::string& path) const;
    /// Caches a texture made in code under a key (normalised as a path).
    void addTexture(const std::string& key, Ref<Texture2D> texture);
    /// Drops every texture that nothing but the cache still uses.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t textureCount() const { return textures_.size(); }
    /// The most bytes of pixels the cache holds at once (limits::kMostTextureBytes unless set).
    void setMemoryBudget(size_t bytes) { budget_ = bytes; }
    /// Bytes of pixels held by the cached textures.
    size_t memoryBytes() const;

    /// Chooses the picture set for a screen of `contentScale` pixels per design unit (see
    /// Director::setContentScaleFactor). Pictures already loaded change set in place.
    void setContentScale(float contentScale);
    /// Loads again, in place, each picture that the set in use now has and did not have when
    /// it was loaded (a page fetches the double set after the screen has grown).
    void reloadPictures();
    /// Pixels per design unit of the set pictures come from now (1 or 2).
    float pictureScale() const { return pictureScale_; }
    /// Lets a picture the plain set lacks come from the double set, for an install that may hold
    /// the double set alone (off: a missing plain picture is a broken install).
    void allowDoubleSetAlone(bool allowed) { doubleSetAlone_ = allowed; }

  private:
    struct Decoded;
    /// The picture of `path` from the set in use: the double one when it has the picture, else
    /// the plain one. Nothing when neither can be decoded; `why` tells about the plain file.
    std::optional<Decoded> load(const std::string& path, std::string* why);
    /// Pixels per design unit of the file load() would try first for `path`, by which files
    /// there are, decoding nothing (0: neither set has it).
    float scaleToLoad(const std::string& path) const;
    /// The pixels of one file, held to the limits; nothing with `why` when it cannot be read.
    std::optional<DecodedImage> read(const std::string& file, std::string* why) const;
    void reportOnce(const std::string& path, const std::string& why);
    /// True when `bytes` more pixels keep the cache within its budget.
    bool withinBudget(const std::string& path, size_t bytes);

    std::map<std::string, Ref<Texture2D>> textures_;
    std::set<std::string> fromFiles_;  // keys of the textures that load() made
    std::set<std::string> reportedFiles_;
    float pictureScale_ = 1;
    bool doubleSetAlone_ = false;
    size_t budget_ = limits::kMostTextureBytes;
    bool overBudget_ = false;  // the budget's line is said
};

/// `path` as the cache keys it: "image//a/../b.png" is "image/b.png".
std::string normalisedPath(const std::string& path);

/// A small magenta picture that stands in for one that could not be loaded.
Ref<Texture2D> makePlaceholderTexture(const std::string& path);

}  // namespace engine
