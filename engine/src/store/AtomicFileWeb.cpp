// Replacing a file in the browser. The page's files live in memory, so the file is written there
// for the game to read back, and its contents go to the page (page/page.js: keepFile), which
// keeps them in the browser's persistent storage and puts them back in memory at its next start.
// The page tells the game when they are kept (tt_web_file_kept): only then is the replacement
// over, so a flush reported done survives a crash of the browser, as a synced file does.
#include <emscripten.h>

#include <fstream>
#include <memory>

#include "store/AtomicFile.h"

namespace engine {

/// A replacement the page has not answered yet.
struct PendingReplacement {
    std::string path;
    FileReplaced done;
};

}  // namespace engine

/// The page has kept (or failed to keep) the file of the replacement `pending`.
extern "C" EMSCRIPTEN_KEEPALIVE void tt_web_file_kept(engine::PendingReplacement* pending,
                                                      int kept) {
    const std::unique_ptr<engine::PendingReplacement> owned(pending);
    owned->done(kept ? "" : "cannot keep " + owned->path + " in the browser's storage");
}

namespace engine {

void replaceFileAtomically(const std::string& path, std::string_view contents, FileReplaced done) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out.write(contents.data(), static_cast<std::streamsize>(contents.size())) ||
            !out.flush()) {
            done("cannot write " + path);
            return;
        }
    }
    // The page owns the replacement until it answers, at once (a play script's run) or after
    // this returns.
    auto pending = std::make_unique<PendingReplacement>(PendingReplacement{path, std::move(done)});
    EM_ASM({ Module.keepFile(UTF8ToString($0), UTF8ToString($1, $2), $3); }, path.c_str(),
           contents.data(), contents.size(), pending.release());
}

}  // namespace engine
