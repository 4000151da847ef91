/*
 * Keeps one shared texture per normalised path and chooses between a plain picture and its
 * double-resolution twin in a sibling "@2x" folder. addImage looks in the map first, then decodes,
 * checks the memory budget and stores either the picture or a magenta placeholder. The paths whose
 * pixels came from files are also kept in fromFiles_, each of which must have an entry in
 * textures_. When the content scale crosses the threshold, those textures get new pixels in place,
 * so whoever holds them need not ask again. Textures leave the map only through the two remove
 * methods or by being replaced under their key.
 */
#include "engine/media/TextureCache.h"

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"
#include "engine/media/Font.h"
#include "media/ImageDecoder.h"

#include <filesystem>

namespace engine {

// Works on the spelling alone and does not touch the disk: "image/x/../a.png" becomes
// "image/a.png". Every key of textures_ passes through here.
std::string normalisedPath(const std::string& path) {
    if (path.empty())
        return path;
    return std::filesystem::path(path).lexically_normal().generic_string();
}

TextureCache::TextureCache() = default;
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

// Only two sets exist, so the scale is rounded to one of them: 1.25 uses the plain pictures, while
// 1.5 and 3 both use the double ones.
float pictureScaleFor(float contentScale) {
    return contentScale >= 1.5f ? 2.f : 1.f;
}

// The suffix goes on the first folder: "image/ui/a.png" gives "image@2x/ui/a.png". A bare file
// name or a path starting with '/' has no such folder and gives "", which callers take as having
// no double picture.
std::string doubleSetPath(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos || slash == 0)
        return "";
    return path.substr(0, slash) + "@2x" + path.substr(slash);
}

// `scale` is that of the set the pixels came from, which can differ from pictureScale_ when load
// falls back to the other set.
struct TextureCache::Decoded {
    DecodedImage image;
    float scale = 1;
};

// `why` must not be null: it is written through on failure.
std::optional<DecodedImage> TextureCache::read(const std::string& file, std::string* why) const {
    const FileRead read = Engine::get().files().readAsset(file, limits::kMostPictureBytes);
    if (!read) {
        *why = read.why();
        return std::nullopt;
    }
    return decodeImage(asBytes(read.bytes), *why);
}

std::optional<TextureCache::Decoded> TextureCache::load(const std::string& path, std::string* why) {
    if (pictureScale_ > 1) {
        // A picture the double set lacks is shown from the plain one.
        const std::string twice = doubleSetPath(path);
        if (!twice.empty() && Engine::get().files().isFileExist(twice)) {
            std::string twiceWhy;
            if (auto image = read(twice, &twiceWhy))
                return Decoded{std::move(*image), pictureScale_};
            // Reported under the double path, so that a later failure of the plain picture still
            // gets its own line.
            if (reportedFiles_.insert(twice).second)
                logError("image \"%s\" %s; the plain picture is shown", twice.c_str(),
                         twiceWhy.c_str());
        }
    }
    if (auto image = read(path, why))
        return Decoded{std::move(*image), 1};
    // At plain scale the double picture is the last resort, and only if doubleSetAlone_ allows it.
    // Its own failure is dropped, so `why` still tells what was wrong with the plain path.
    if (pictureScale_ <= 1 && doubleSetAlone_) {
        const std::string twice = doubleSetPath(path);
        std::string twiceWhy;
        if (!twice.empty() && Engine::get().files().isFileExist(twice)) {
            if (auto image = read(twice, &twiceWhy))
                return Decoded{std::move(*image), 2};
        }
    }
    return std::nullopt;
}

namespace {
// The size in design units does not depend on the set: 128 pixels at scale 2 and 64 at scale 1
// both give 64.
Size designSizeOf(const DecodedImage& image, float scale) {
    return {static_cast<float>(image.width) / scale, static_cast<float>(image.height) / scale};
}
}  // namespace

Ref<Texture2D> TextureCache::addImage(const std::string& spelled) {
    // One picture however its path is spelled ("image//a.png", "image/./a.png"): each
    // spelling would decode it again.
    const std::string path = normalisedPath(spelled);
    if (auto found = textureForKey(path))
        return found;
    Ref<Texture2D> texture;
    std::string why;
    auto loaded = load(path, &why);
    // The budget can be checked only after decoding, when the byte count is known. A refused
    // picture takes the placeholder path below without a second report.
    if (loaded && !withinBudget(path, loaded->image.rgba.size()))
        loaded.reset();  // said once
    else if (!loaded)
        reportOnce(path, why);
    if (loaded) {
        const Size size = designSizeOf(loaded->image, loaded->scale);
        texture = make<Texture2D>(path, loaded->image.width, loaded->image.height,
                                  std::move(loaded->image.rgba), size);
        // Placeholders stay out of this set, so a change of scale does not try to reload them.
        fromFiles_.insert(path);
    } else {
        // A placeholder leaves the cache with the scene that showed it; the next scene asking
        // for the same bad picture gets a new one without a second error line.
        texture = makePlaceholderTexture(path);
    }
    textures_[path] = texture;
    return texture;
}

void TextureCache::reportOnce(const std::string& path, const std::string& why) {
    if (reportedFiles_.insert(path).second)
        logError("image \"%s\" %s", path.c_str(), why.c_str());
}

// `bytes` is what would be added to the pictures already held. Reaching the budget exactly is
// allowed: with 60 held of 100, 40 more pass and 41 do not.
bool TextureCache::withinBudget(const std::string& path, size_t bytes) {
    const size_t held = memoryBytes();
    if (held + bytes <= budget_)
        return true;
    // One line while the budget is full; it is said again only after pictures were let go.
    if (!overBudget_) {
        overBudget_ = true;
        logError(
            "image \"%s\" takes %zu bytes and the pictures shown already %zu: over the "
            "budget of %zu bytes of pictures, it is not shown",
            path.c_str(), bytes, held, budget_);
    }
    return false;
}

void TextureCache::setContentScale(float contentScale) {
    const float scale = pictureScaleFor(contentScale);
    if (scale == pictureScale_)
        return;
    // Must be set before the reload, because load and scaleToLoad both read it.
    pictureScale_ = scale;
    reloadPictures();
}

// Follows the order of choices in load, but only by which files exist, so nothing is decoded. 0
// means that no file was found.
float TextureCache::scaleToLoad(const std::string& path) const {
    const FileUtils& files = Engine::get().files();
    const std::string twice = doubleSetPath(path);
    if (pictureScale_ > 1 && !twice.empty() && files.isFileExist(twice))
        return pictureScale_;
    if (files.isFileExist(path))
        return 1;
    if (doubleSetAlone_ && !twice.empty() && files.isFileExist(twice))
        return 2;
    return 0;
}

void TextureCache::reloadPictures() {
    for (const std::string& path : fromFiles_) {
        Texture2D& texture = *textures_.at(path);
        // A picture that would come from the set it is shown from is not decoded again.
        if (scaleToLoad(path) == texture.contentScale())
            continue;
        std::string why;
        auto loaded = load(path, &why);
        // scaleToLoad sees only that a file exists. If the double picture cannot be decoded, load
        // falls back to the plain one, and its scale shows that nothing changed.
        if (!loaded || loaded->scale == texture.contentScale())
            continue;  // the same picture, or none to put in its place: keep what is shown
        const size_t shown = texture.memoryBytes();
        // The pixels being replaced are already in the total, so only the growth is charged: from
        // 64 x 64 to 128 x 128 that is 65536 - 16384 = 49152 bytes. A smaller picture counts as 0,
        // as the unsigned subtraction would wrap.
        const size_t grown =
            loaded->image.rgba.size() > shown ? loaded->image.rgba.size() - shown : 0;
        if (!withinBudget(path, grown))
            continue;
        const Size size = designSizeOf(loaded->image, loaded->scale);
        texture.replacePixels(loaded->image.width, loaded->image.height,
                              std::move(loaded->image.rgba), size);
    }
}

Ref<Texture2D> TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(normalisedPath(path));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& spelled, Ref<Texture2D> texture) {
    const std::string key = normalisedPath(spelled);
    // The given texture is no longer tied to the file of that path, so a reload must not overwrite
    // its pixels.
    fromFiles_.erase(key);
    textures_[key] = std::move(texture);
}

void TextureCache::removeUnusedTextures() {
    overBudget_ = false;
    // Bitmap fonts that no label shows hold their pages: let them go first.
    if (Engine::exists())
        Engine::get().fonts().removeUnusedFonts();
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that the cache holds the only reference.
        if (it->second->referenceCount() == 1) {
            // Comes before the erase below, which destroys the key that `it` refers to.
            fromFiles_.erase(it->first);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    overBudget_ = false;
    fromFiles_.clear();
    textures_.clear();
}

// Added up anew on each call, so pixels replaced in place are counted at their new size.
// Placeholders and textures given to addTexture count too.
size_t TextureCache::memoryBytes() const {
    size_t total = 0;
    for (const auto& [path, texture] : textures_)
        total += texture->memoryBytes();
    return total;
}

}  // namespace engine
