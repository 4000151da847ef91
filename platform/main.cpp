// Twenty Tricks: the desktop window, or headless for play scripts (see --help).
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "shell/Demo.h"
#include "shell/GameHost.h"
#include "shell/HeadlessRunner.h"
#include "shell/Monkey.h"
#include "shell/Options.h"
#include "shell/Preview.h"
#include "shell/WindowLoop.h"

namespace {
// The run mode the options ask for, over the host's shared start-up.
int runMode(shell::GameHost& host) {
    const shell::Options& options = host.options();
    if (!options.preview.empty())
        return shell::runPreview(host);
    if (!options.headless)
        return shell::WindowLoop(host).run();
    if (options.monkey > 0)
        return shell::runMonkey(host);
    if (!options.script.empty())
        return shell::runHeadless(host);
    return shell::runDemo(host);
}
}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Every round decodes pictures of a few megabytes and drops them when it is left. glibc
    // would raise its mmap threshold after the first such free and serve later pictures from
    // the heap, which never shrinks; a fixed threshold hands them back to the system.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::string error;
    auto options = shell::parseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "twenty-tricks: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(shell::usageText(), stdout);
        return 0;
    }
    if (options->headless && !options->script.empty()) {
        // A script's own options line (a recorded session's seed and language) applies too.
        // A script that cannot be read (a folder, a FIFO) ends the run before the game starts.
        const auto text = shell::readPlayScript(options->script, &error);
        if (!text) {
            std::fprintf(stderr, "twenty-tricks: %s\n", error.c_str());
            return 2;
        }
        const auto fromScript = shell::parseScriptOptions(shell::scriptHeader(*text), &error);
        if (!fromScript) {
            std::fprintf(stderr, "twenty-tricks: %s: options line: %s\n", options->script.c_str(),
                         error.c_str());
            return 2;
        }
        shell::takeScriptOptions(*options, *fromScript);
    }
    shell::GameHost host(*options);
    if (!host.setUp())
        return 2;
    return runMode(host);
}
