// The default face in the browser: a page has no fontconfig, so the game ships the desktop's
// face cut down to its own characters (tools/fonts/make_web_font.py).
#include <string>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "media/TrueTypeFaces.h"

namespace engine {

void FontCache::TrueType::findDefaultFace() {
    if (searchedDefault)
        return;
    searchedDefault = true;
    constexpr const char* kShippedFace = "fonts/NotoSansCJKsc-game.otf";
    const FileUtils& files = Engine::get().files();
    if (files.isFileExist(kShippedFace)) {
        defaultFile = files.fullPathForFilename(kShippedFace);
        defaultIndex = 0;
        return;
    }
    logError("no font: %s is missing, system-font labels stay empty", kShippedFace);
}

}  // namespace engine
