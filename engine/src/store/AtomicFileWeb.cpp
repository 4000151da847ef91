// Replacing a file in the browser. The page's files live in memory, so the file is written there
// for the game to read back, and its contents go to the browser's local storage under the file's
// path; the page puts them back in memory at its next start (page/page.js). One setItem replaces
// the old contents whole and returns once the browser holds them, so a flush reported done has
// reached storage that outlives a reload, a closed tab and a browser restart.
#include <emscripten.h>

#include <fstream>

#include "store/AtomicFile.h"

namespace engine {

std::string replaceFileAtomically(const std::string& path, std::string_view contents) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out.write(contents.data(), static_cast<std::streamsize>(contents.size())) ||
            !out.flush()) {
            return "cannot write " + path;
        }
    }
    const int kept = EM_ASM_INT(
        {
            try {
                localStorage.setItem('twenty-tricks:' + UTF8ToString($0), UTF8ToString($1, $2));
                return 1;
            } catch (error) {
                return 0;
            }
        },
        path.c_str(), contents.data(), contents.size());
    return kept ? "" : "cannot keep " + path + " in the browser's local storage";
}

}  // namespace engine
