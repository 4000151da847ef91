// Fonts: bitmap fonts read from .fnt files, and TrueType faces that render text into textures.
//
// The cache keeps one bitmap font per file (its pages live in the texture cache) and the open
// TrueType faces, found through fontconfig when the label names none.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/media/Texture2D.h"

namespace engine {

/// Horizontal alignment of text inside its box.
enum class TextAlignment { Left, Center, Right };

/// One character of a bitmap font, in pixels of its page.
struct BitmapGlyph {
    Rect rect;                       // in the page, from its top-left
    float xOffset = 0, yOffset = 0;  // from the pen position and the line's top
    float xAdvance = 0;
    int page = 0;
};

/// A bitmap font as the .fnt text format describes it.
class BitmapFont {
  public:
    /// Parses the text of a .fnt file; `folder` is where its page pictures are found.
    /// On failure, null with the reason in `error`.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, const std::string& folder,
                                             std::string& error);

    /// Distance between the tops of two lines.
    float lineHeight() const { return lineHeight_; }
    /// From the line's top to the baseline.
    float base() const { return base_; }
    /// The glyph of a code point, or null.
    const BitmapGlyph* glyph(std::uint32_t codePoint) const;
    /// The kerning added between two code points (0 when none).
    float kerning(std::uint32_t first, std::uint32_t second) const;
    const std::vector<Ref<Texture2D>>& pages() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<std::uint32_t, BitmapGlyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kernings_;
    std::vector<Ref<Texture2D>> pages_;
};

/// How a TrueType text is set: face, size and the box it wraps in.
struct TextStyle {
    /// A font file asset (.ttf, .ttc, .otf); any other name, or none, means the default face.
    std::string fontName;
    float fontSize = 24;
    /// Width 0: one line per paragraph; height 0: as tall as the lines.
    Size box;
    TextAlignment alignment{};
};

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The bitmap font of a .fnt asset, read on first use. Null when it cannot be read, with
    /// one error line naming the file (once per file).
    std::shared_ptr<const BitmapFont> bitmapFont(const std::string& fntPath);
    /// Reports a character that a bitmap font lacks (one error line per font file).
    void reportMissingGlyph(const std::string& fntPath, std::uint32_t codePoint);
    /// Drops the bitmap fonts that no label uses any more.
    void removeUnusedFonts();
    size_t bitmapFontCount() const { return bitmapFonts_.size(); }

    /// Renders UTF-8 text in white into a new premultiplied texture, wrapped and aligned in the
    /// style's box, at `scale` pixels per design unit (its content size is the same at every
    /// scale). Null when no face can be found (one error line).
    Ref<Texture2D> renderText(const std::string& text, const TextStyle& style, float scale = 1);
    /// The file of the default face (a sans-serif face with Chinese glyphs when there is one),
    /// or empty when fontconfig knows none.
    const std::string& defaultFontFile();

  private:
    struct TrueType;
    std::map<std::string, std::shared_ptr<const BitmapFont>> bitmapFonts_;
    std::set<std::string> reportedFiles_;
    std::set<std::string> reportedGlyphFiles_;
    std::unique_ptr<TrueType> trueType_;
};

}  // namespace engine
