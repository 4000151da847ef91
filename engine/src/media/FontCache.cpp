/*
 * Turns text .fnt files into bitmap fonts and shares each parsed font among its callers by path.
 * FontCache::bitmapFont() answers from its map or reads the file under a byte limit and passes the
 * text to BitmapFont::parse(), which splits each line into a tag and fields, fills the glyph and
 * kerning tables, checks the file as a whole and only then asks for the page textures. A failure
 * travels back as null plus a reason, logged once per path. Fonts stay cached until
 * removeUnusedFonts() finds that the map is their last owner.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"
#include "engine/media/Font.h"
#include "engine/media/TextureCache.h"
#include "media/PropertyList.h"
#include "media/TrueTypeFaces.h"

namespace engine {
namespace {

/// One line of a .fnt file: its tag and its key=value pairs (values unquoted).
struct FntLine {
    std::string tag;
    // The transparent comparator lets number() look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> fields;

    // False when the key is absent, or its value is empty, has trailing characters ("12px") or is
    // out of range; NaN fails the last comparison too. An absent key leaves `out` untouched, which
    // is how optional fields keep their defaults, but a bad value may already have overwritten it.
    bool number(std::string_view key, float& out) const {
        auto it = fields.find(key);
        if (it == fields.end())
            return false;
        char* end = nullptr;
        out = std::strtof(it->second.c_str(), &end);
        // No field of a font comes near ten million; larger values (and infinities) are junk
        // that would not even convert to an index.
        return end != it->second.c_str() && *end == '\0' && std::fabs(out) < 1e7f;
    }
};

// Splits, for example, `page id=0 file="a b.png"` into the tag "page" and the fields id -> "0" and
// file -> "a b.png". A blank line gives an empty tag.
FntLine splitLine(const std::string& line) {
    FntLine parsed;
    size_t at = 0;
    const auto skipSpaces = [&] {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
    };
    skipSpaces();
    while (at < line.size() && line[at] != ' ' && line[at] != '\t')
        parsed.tag += line[at++];
    while (true) {
        skipSpaces();
        if (at >= line.size())
            break;
        std::string key;
        // A word without "=" becomes a key with an empty value, which number() then rejects.
        while (at < line.size() && line[at] != '=' && line[at] != ' ')
            key += line[at++];
        std::string value;
        if (at < line.size() && line[at] == '=') {
            ++at;
            if (at < line.size() && line[at] == '"') {
                ++at;
                while (at < line.size() && line[at] != '"')
                    value += line[at++];
                // Steps over the closing quote. If the quote is never closed, this leaves `at` one
                // past the end of the line, so the bounds tests compare with < and >=, not with
                // equality.
                ++at;
            } else {
                while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
                    value += line[at++];
            }
        }
        // A key repeated on a line keeps its last value.
        parsed.fields[key] = value;
    }
    return parsed;
}

// A tag of a text .fnt file is a plain word; anything else means the file is not one.
bool isPlainWord(std::string_view tag) {
    // True for an empty tag as well, so blank lines pass here and are skipped by the caller. Bytes
    // from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed 0x7f).
    return std::all_of(tag.begin(), tag.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// The order of the pair counts: (65, 86) gives 65 * 2^32 + 86 = 279172874326, while (86, 65) gives
// another key. Widening comes before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

}  // namespace

// Returns null with the reason in `error`. Page files are named by plain concatenation, so a
// non-empty `folder` must end in its separator.
std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& folder,
                                              std::string& error) {
    auto font = std::make_shared<BitmapFont>();
    std::map<int, std::string> pageFiles;
    float pageCount = 0;
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string rawLine;
    int lineNumber = 0;
    while (std::getline(lines, rawLine)) {
        ++lineNumber;
        const FntLine line = splitLine(rawLine);
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return nullptr;
        };
        if (line.tag == "common") {
            if (!line.number("lineHeight", font->lineHeight_) || !line.number("base", font->base_))
                return fail("\"common\" needs lineHeight and base");
            if (!line.number("pages", pageCount))
                pageCount = 1;
            sawCommon = true;
        } else if (line.tag == "page") {
            float id = 0;
            auto file = line.fields.find("file");
            if (!line.number("id", id) || id < 0 || file == line.fields.end() ||
                file->second.empty())
                return fail("\"page\" needs id and file");
            // Bounds the highest page id, and with it the size of the page table made at the end.
            if (id >= limits::kMostFontPages)
                return fail("page " + std::to_string(static_cast<int>(id)) +
                            " is over the limit of " + std::to_string(limits::kMostFontPages) +
                            " pages");
            pageFiles[static_cast<int>(id)] = file->second;
        } else if (line.tag == "char") {
            float id = 0, x = 0, y = 0, width = 0, height = 0, page = 0;
            BitmapGlyph glyph;
            if (!line.number("id", id) || !line.number("x", x) || !line.number("y", y) ||
                !line.number("width", width) || !line.number("height", height) ||
                !line.number("xoffset", glyph.xOffset) || !line.number("yoffset", glyph.yOffset) ||
                !line.number("xadvance", glyph.xAdvance) || id < 0)
                return fail("\"char\" needs id x y width height xoffset yoffset xadvance");
            // The page may be left out and is then 0; a page that is given but malformed is an
            // error.
            if (line.fields.count("page") && (!line.number("page", page) || page < 0))
                return fail("\"char\" has a bad page");
            if (id > limits::kMostCodePoint)
                return fail("character " + std::to_string(static_cast<long>(id)) +
                            " is over the limit of " + std::to_string(limits::kMostCodePoint) +
                            ", the last code point");
            // Tested before the insertion, so once the table is full even a repeated id is
            // refused; below that, a repeated id replaces the earlier glyph.
            if (font->glyphs_.size() >= static_cast<size_t>(limits::kMostGlyphs))
                return fail("more than " + std::to_string(limits::kMostGlyphs) +
                            " characters, over the limit");
            glyph.rect = Rect{x, y, width, height};
            glyph.page = static_cast<int>(page);
            font->glyphs_[static_cast<std::uint32_t>(id)] = glyph;
        } else if (line.tag == "kerning") {
            float first = 0, second = 0, amount = 0;
            if (!line.number("first", first) || !line.number("second", second) ||
                !line.number("amount", amount) || first < 0 || second < 0)
                return fail("\"kerning\" needs first, second and amount");
            if (font->kernings_.size() >= static_cast<size_t>(limits::kMostKernings))
                return fail("more than " + std::to_string(limits::kMostKernings) +
                            " kerning pairs, over the limit");
            font->kernings_[kerningKey(static_cast<std::uint32_t>(first),
                                       static_cast<std::uint32_t>(second))] = amount;
        } else if (!isPlainWord(line.tag)) {
            // Quoting binary bytes would only garble the error line.
            return fail("is not text (is this a text .fnt file?)");
        } else if (!line.tag.empty() && line.tag != "info" && line.tag != "chars" &&
                   line.tag != "kernings") {
            return fail("unknown line \"" + line.tag + "\"");
        }
    }
    if (!sawCommon) {
        error = "no \"common\" line (is this a text .fnt file?)";
        return nullptr;
    }
    // number() accepts zero and negative values, so the sign is checked here.
    if (font->lineHeight_ <= 0) {
        error = "lineHeight must be positive";
        return nullptr;
    }
    if (pageFiles.empty() || font->glyphs_.empty()) {
        error = "no page or no characters";
        return nullptr;
    }
    // Page ids may have gaps: with pages 0 and 2 the table gets 3 slots, and a glyph on page 1
    // passes the range test but is caught by the lookup in pageFiles. This waits for the whole
    // file, so page and char lines may come in any order.
    const int pages = static_cast<int>(pageFiles.rbegin()->first) + 1;
    for (const auto& [id, glyph] : font->glyphs_) {
        if (glyph.page < 0 || glyph.page >= pages || !pageFiles.count(glyph.page)) {
            error = "character " + std::to_string(id) + " is on page " +
                    std::to_string(glyph.page) + ", which the file does not name";
            return nullptr;
        }
    }
    // Textures are requested only after every check has passed, so a rejected file loads none.
    font->pages_.resize(static_cast<size_t>(pages));
    for (const auto& [id, file] : pageFiles)
        font->pages_[static_cast<size_t>(id)] = Engine::get().textures().addImage(folder + file);
    return font;
}

// Null when the font lacks the character. The pointer leads into the font's own table, so the
// caller must keep the font alive while using it.
const BitmapGlyph* BitmapFont::glyph(std::uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Pairs the file does not list need no adjustment and give 0.
float BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    if (kernings_.empty())
        return 0;
    auto it = kernings_.find(kerningKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

// Constructor and destructor are defined here, where TrueType is a complete type, as the owning
// pointer needs to delete it.
FontCache::FontCache() : trueType_(std::make_unique<TrueType>()) {}
FontCache::~FontCache() = default;

std::shared_ptr<const BitmapFont> FontCache::bitmapFont(const std::string& fntPath) {
    if (auto it = bitmapFonts_.find(fntPath); it != bitmapFonts_.end())
        return it->second;
    // insert() reports whether the path is new, so only the first failure of a path is logged.
    const auto reportOnce = [&](const std::string& why) {
        if (reportedFiles_.insert(fntPath).second)
            logError("bitmap font \"%s\" %s", fntPath.c_str(), why.c_str());
        return nullptr;
    };
    const FileUtils& files = Engine::get().files();
    const FileRead read = files.readAsset(fntPath, limits::kMostFontBytes);
    if (!read)
        return reportOnce(read.why());
    std::string error;
    std::shared_ptr<const BitmapFont> font =
        BitmapFont::parse(read.bytes, folderOf(fntPath), error);
    if (!font)
        return reportOnce("is malformed: " + error);
    // Only successes are cached: a failed path is read and parsed again on each request, quietly
    // after the first.
    bitmapFonts_[fntPath] = font;
    return font;
}

void FontCache::reportMissingGlyph(const std::string& fntPath, std::uint32_t codePoint) {
    // Only the first missing character of each font file is logged, so a text full of them does
    // not flood the log.
    if (reportedGlyphFiles_.insert(fntPath).second)
        logError("bitmap font \"%s\" has no character U+%04X (and may lack others)",
                 fntPath.c_str(), static_cast<unsigned>(codePoint));
}

void FontCache::removeUnusedFonts() {
    for (auto it = bitmapFonts_.begin(); it != bitmapFonts_.end();) {
        // A count of 1 means that only this map still holds the font. A font dropped here is read
        // afresh on the next request.
        if (it->second.use_count() == 1) {
            // erase() invalidates the iterator and returns the next one, hence no increment on
            // this branch.
            it = bitmapFonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
