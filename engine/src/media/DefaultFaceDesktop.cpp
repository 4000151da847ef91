// The default face on the desktop: the system's Noto Sans CJK SC (or another face with Chinese
// glyphs) found through fontconfig.
#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/core/Log.h"
#include "media/TrueTypeFaces.h"

namespace engine {
namespace {

/// The file and face index fontconfig matches for `pattern`; with `needChinese`, only a face
/// that has Chinese glyphs counts.
bool matchFace(const char* pattern, bool needChinese, std::string& file, int& index) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query)
        return false;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    if (!match)
        return false;
    FcChar8* path = nullptr;
    FcCharSet* characters = nullptr;
    int faceIndex = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
    if (found && needChinese) {
        found = FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch &&
                FcCharSetHasChar(characters, 0x4E2D) && FcCharSetHasChar(characters, 'A');
    }
    if (found) {
        file = reinterpret_cast<const char*>(path);
        index = faceIndex;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

void FontCache::TrueType::findDefaultFace() {
    if (searchedDefault)
        return;
    searchedDefault = true;
    if (matchFace("Noto Sans CJK SC", true, defaultFile, defaultIndex) ||
        matchFace("sans-serif:lang=zh-cn", true, defaultFile, defaultIndex))
        return;
    if (matchFace("sans-serif", false, defaultFile, defaultIndex)) {
        logError(
            "no sans-serif font with Chinese glyphs found through fontconfig; "
            "using \"%s\", Chinese text will not show",
            defaultFile.c_str());
        return;
    }
    logError("no font found through fontconfig: system-font labels stay empty");
}

}  // namespace engine

// gcc says __SANITIZE_ADDRESS__, clang says __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define TT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TT_LEAK_CHECKED 1
#endif
#endif
#if defined(TT_LEAK_CHECKED)
// fontconfig 2.14 loses a few bytes while it parses its configuration, once per process; the
// leak checker of sanitized builds is told so rather than failing every program that shows text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
