// TrueType text: line breaking, and rendering with SDL_ttf into a premultiplied texture. The
// default face is found by the platform's file beside this one (DefaultFace*.cpp).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"
#include "media/TrueTypeFaces.h"
#include "media/Utf8.h"

namespace engine {
namespace {

/// A character that a line may break before and after (Chinese, Japanese, Korean and their
/// full-width punctuation).
bool breaksAnywhere(std::uint32_t c) {
    // The replacement character U+FFFD lies just above the full-width range, so malformed bytes
    // are treated as parts of a word.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The ideographic space U+3000 falls under breaksAnywhere instead, and a no-break space U+00A0
// counts as a word character, so no line breaks there.
bool isSpace(std::uint32_t c) {
    return c == ' ' || c == '\t';
}

/// Splits a paragraph into words, runs of spaces, and single CJK characters.
std::vector<std::string> tokenize(std::string_view paragraph) {
    // "ab  cd中文" becomes "ab", "  ", "cd", "中", "文". Joined together, the tokens give the
    // paragraph back byte for byte.
    std::vector<std::string> tokens;
    enum class Run { None, Word, Space } run = Run::None;
    size_t at = 0;
    while (at < paragraph.size()) {
        const size_t start = at;
        const std::uint32_t c = nextCodePoint(paragraph, at);
        const std::string_view bytes = paragraph.substr(start, at - start);
        if (breaksAnywhere(c)) {
            tokens.emplace_back(bytes);
            // Resetting the run makes the next word or space start its own token instead of being
            // appended to this character.
            run = Run::None;
            continue;
        }
        const Run kind = isSpace(c) ? Run::Space : Run::Word;
        // `run` starts as None, so the first character always opens a token and tokens.back()
        // below is valid.
        if (kind != run)
            tokens.emplace_back();
        tokens.back() += bytes;
        run = kind;
    }
    return tokens;
}

std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

using Measure = std::function<int(const std::string&)>;

/// Greedy line breaking of one paragraph: words stay whole unless one alone is too wide.
void breakParagraph(std::string_view paragraph, int maxWidth, const Measure& width,
                    std::vector<std::string>& lines) {
    // With one unit per character and a width of 5, "ab cd ef" fills the line up to "ab cd"; "ef"
    // would make it 8, so the line is flushed and "ef" starts the next one.
    std::string current;
    const size_t firstLine = lines.size();
    const auto flush = [&] {
        lines.push_back(trimRight(current));
        current.clear();
    };
    for (const std::string& token : tokenize(paragraph)) {
        // One byte is enough: a token is never empty, holds a single kind of character, and both
        // kinds of space are ASCII.
        const bool space = isSpace(static_cast<std::uint8_t>(token[0]));
        // Spaces at a break are dropped, but those that open the paragraph stay as its
        // indentation.
        if (current.empty() && space && lines.size() > firstLine)
            continue;
        // Measured without trailing spaces, so a space after a word that just fits does not cause
        // a break.
        if (width(trimRight(current + token)) <= maxWidth) {
            current += token;
            continue;
        }
        // Reached when the line holds a single character that is wider than the box by itself; the
        // space then ends that line.
        if (space) {
            flush();
            continue;
        }
        if (!current.empty())
            flush();
        if (width(token) <= maxWidth) {
            current = token;
            continue;
        }
        // A word wider than the box is cut between characters.
        size_t at = 0;
        // "abcdefgh" in a width of 3 gives the lines "abc" and "def"; "gh" stays in `current`, so
        // the next tokens can follow it on the same line.
        while (at < token.size()) {
            const size_t start = at;
            nextCodePoint(token, at);
            const std::string character = token.substr(start, at - start);
            // A character too wide for the box still gets a line of its own; without the check for
            // an empty line, a blank one would come before it.
            if (!current.empty() && width(current + character) > maxWidth)
                flush();
            current += character;
        }
    }
    // Also runs for an empty paragraph, which gives one empty line and so keeps blank lines in the
    // text.
    lines.push_back(trimRight(current));
}

std::vector<std::string> breakLines(const std::string& text, int maxWidth, const Measure& width) {
    // The result has at least one line, even for empty text. "a\n\nb" gives "a", "" and "b", and a
    // newline at the end adds an empty last line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // A count of npos takes the rest of the text. After a final newline `start` equals the
        // text's size, which substr accepts and turns into an empty view.
        const std::string_view paragraph =
            std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        if (maxWidth > 0) {
            breakParagraph(paragraph, maxWidth, width, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool isFontFileName(const std::string& name) {
    const auto endsWith = [&](const char* suffix) {
        const size_t n = std::strlen(suffix);
        // The strict comparison requires something before the suffix, so ".ttf" alone is not a
        // file name. Case matters.
        return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
    };
    return endsWith(".ttf") || endsWith(".ttc") || endsWith(".otf");
}

}  // namespace

FontCache::TrueType::~TrueType() {
    // Faces must be closed before TTF_Quit shuts the library down. Null entries stand for faces
    // that failed to open.
    for (auto& [key, face] : faces) {
        if (face)
            TTF_CloseFont(face);
    }
    if (initialised)
        TTF_Quit();
}

TTF_Font* FontCache::TrueType::face(const std::string& file, int index, int pixelSize) {
    // The size is part of the key because each face is opened at one pixel size; a label drawn at
    // another scale uses a second entry.
    const auto key = std::make_tuple(file, index, pixelSize);
    if (auto it = faces.find(key); it != faces.end())
        return it->second;
    if (!initialised) {
        if (TTF_Init() != 0) {
            logError("TrueType rendering cannot start: %s", TTF_GetError());
            // The null is remembered, so this face is not tried again; a request for another one
            // calls TTF_Init again.
            faces[key] = nullptr;
            return nullptr;
        }
        initialised = true;
    }
    TTF_Font* opened = TTF_OpenFontIndex(file.c_str(), pixelSize, index);
    // Failures are stored per size but reported per file, so one bad font drawn at many sizes logs
    // one line.
    if (!opened && !reportedFiles[file]) {
        reportedFiles[file] = true;
        logError("font \"%s\" cannot be opened: %s", file.c_str(), TTF_GetError());
    }
    // The map owns the face and closes it in the destructor; callers only borrow the pointer.
    faces[key] = opened;
    return opened;
}

const std::string& FontCache::defaultFontFile() {
    trueType_->findDefaultFace();
    return trueType_->defaultFile;
}

namespace {

/// Copies one rendered line (white text, its coverage in alpha) into the premultiplied picture.
void blitLine(SDL_Surface* rgba, std::vector<std::uint8_t>& pixels, int pictureWidth,
              int pictureHeight, int top, TextAlignment alignment) {
    // In a picture 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned right.
    // A line wider than the picture would start below 0; it is moved to 0 and loses its right end.
    int left = 0;
    if (alignment == TextAlignment::Center)
        left = (pictureWidth - rgba->w) / 2;
    if (alignment == TextAlignment::Right)
        left = pictureWidth - rgba->w;
    left = std::max(left, 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && top + y < pictureHeight; ++y) {
        // Rows are `pitch` bytes apart, which may be more than four times the width.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && left + x < pictureWidth; ++x) {
            // White text: premultiplied, every channel equals the coverage.
            const std::uint8_t alpha = row[x * 4 + 3];
            if (alpha == 0)
                continue;
            std::uint8_t* out =
                pixels.data() + (static_cast<size_t>(top + y) * pictureWidth + left + x) * 4;
            // Lines can overlap where a descender meets the next line's tall letters; taking the
            // larger coverage keeps the later line from wiping out the earlier one's edges.
            std::memset(out, std::max(out[3], alpha), 4);
        }
    }
    SDL_UnlockSurface(rgba);
}

}  // namespace

Ref<Texture2D> FontCache::renderText(const std::string& text, const TextStyle& style, float scale) {
    std::string file;
    int index = 0;
    const bool namesFile = isFontFileName(style.fontName);
    if (namesFile && Engine::get().files().isFileExist(style.fontName)) {
        file = Engine::get().files().fullPathForFilename(style.fontName);
    } else {
        // Only a name that looks like a font file is reported as missing; other names take the
        // default face silently.
        if (namesFile && !trueType_->reportedFiles[style.fontName]) {
            trueType_->reportedFiles[style.fontName] = true;
            logError("font \"%s\" cannot be found; using the default face", style.fontName.c_str());
        }
        file = defaultFontFile();
        index = trueType_->defaultIndex;
    }
    if (file.empty())
        return nullptr;
    // A picture past the limits is refused whole, as a bad picture file is.
    scale = scale > 0 ? scale : 1;
    const int most = mostTextureSide();
    const auto refuse = [&](const std::string& why) {
        // The reason is part of the key, so the same text refused on other grounds is reported
        // again.
        if (trueType_->refusedTexts.insert(text + '\n' + why).second)
            logError("text \"%s\" in font \"%s\" %s", text.c_str(), file.c_str(), why.c_str());
        return nullptr;
    };
    const auto number = [](float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return std::string(text);
    };
    // Written as a negated "within the limit" so that NaN, for which every comparison is false, is
    // refused too. The later rounding to int relies on this.
    if (!(style.fontSize <= limits::kMostFontPixelSize))
        return refuse("asks for " + number(style.fontSize) + " pixels, over the limit of " +
                      std::to_string(limits::kMostFontPixelSize));
    if (!(style.box.width * scale <= most && style.box.height * scale <= most))
        return refuse("has a box of " + number(style.box.width) + " x " + number(style.box.height) +
                      ", over the limit of " + std::to_string(most) + " pixels a side");
    // Lines are broken and the box measured with the face at its design size, so that the
    // label has the same size on every screen; the pixels come from the face at `scale` times
    // that size.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize)));
    TTF_Font* face = trueType_->face(file, index, pixelSize);
    if (!face)
        return nullptr;
    TTF_Font* drawn = face;
    if (scale != 1) {
        drawn = trueType_->face(file, index,
                                std::max(1, static_cast<int>(std::lround(style.fontSize * scale))));
        if (!drawn)
            return nullptr;
    }

    // Widths come from the design-size face even when `drawn` is larger, so the breaks do not
    // depend on `scale`. A string that cannot be measured counts as 0 wide.
    const Measure width = [face](const std::string& line) {
        int w = 0, h = 0;
        if (line.empty() || TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0)
            return 0;
        return w;
    };
    // A box width below 1 becomes 0 or less, which turns wrapping off and makes the widest line
    // set the width.
    const int boxWidth = static_cast<int>(std::floor(style.box.width));
    const std::vector<std::string> lines = breakLines(text, boxWidth, width);
    const int lineSkip = std::max(1, TTF_FontLineSkip(face));
    int designWidth = boxWidth;
    if (designWidth <= 0) {
        for (const std::string& line : lines)
            designWidth = std::max(designWidth, width(line));
    }
    int designHeight = static_cast<int>(std::ceil(style.box.height));
    // Without a box height, the lines set it: 3 lines with a skip of 20 give 60. The product is
    // taken in 64 bits and capped, as very many lines could overflow an int.
    if (designHeight <= 0)
        designHeight = static_cast<int>(
            std::min<std::int64_t>(INT_MAX, std::int64_t{lineSkip} * std::ssize(lines)));
    // Empty text without a box would have no width; a texture gets at least one unit each way.
    designWidth = std::max(designWidth, 1);
    designHeight = std::max(designHeight, 1);
    // Rounded up so that no part of a pixel is lost: 101 units at scale 1.5 are 151.5, so 152
    // pixels. They stay doubles until the limit is checked, since the product might not fit an
    // int.
    const double pictureSides[] = {std::ceil(designWidth * static_cast<double>(scale)),
                                   std::ceil(designHeight * static_cast<double>(scale))};
    // The earlier check covers only the requested box; here the size may come from the text
    // itself.
    if (pictureSides[0] > most || pictureSides[1] > most)
        return refuse("would be " + number(static_cast<float>(pictureSides[0])) + " x " +
                      number(static_cast<float>(pictureSides[1])) + " pixels, over the limit of " +
                      std::to_string(most) + " pixels a side");
    const int pictureWidth = static_cast<int>(pictureSides[0]);
    const int pictureHeight = static_cast<int>(pictureSides[1]);

    // Starts fully transparent, since blitLine writes only pixels with some coverage.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(pictureWidth) * pictureHeight * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each top is computed from the line's index, so rounding does not add up: a skip of 21 at
        // scale 1.5 gives 0, 32 and 63, where adding a rounded 32 twice would give 64.
        const int top = static_cast<int>(
            std::lround(static_cast<float>(i) * static_cast<float>(lineSkip) * scale));
        if (top >= pictureHeight)
            break;  // lines below the box are cut off
        // An empty line keeps its height through the index but has nothing to render.
        if (lines[i].empty())
            continue;
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(drawn, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered)
            continue;
        // RGBA32 fixes the byte order on any platform, so blitLine finds the coverage in the
        // fourth byte.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the result is checked, so a failed conversion does not leak it. A line that
        // fails is left out and the others are still drawn.
        SDL_FreeSurface(rendered);
        if (!rgba)
            continue;
        blitLine(rgba, pixels, pictureWidth, pictureHeight, top, style.alignment);
        SDL_FreeSurface(rgba);
    }
    // The texture carries both sizes: at scale 2 a label of 50 x 20 units has 100 x 40 pixels but
    // is still laid out as 50 x 20.
    return make<Texture2D>("text \"" + text + "\"", pictureWidth, pictureHeight, std::move(pixels),
                           Size{static_cast<float>(designWidth), static_cast<float>(designHeight)});
}

}  // namespace engine
