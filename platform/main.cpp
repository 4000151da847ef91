// Twenty Tricks: the desktop window, or headless for play scripts (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "shell/GameHost.h"
#include "shell/Options.h"

int main(int argc, char** argv) {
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
    shell::GameHost host(*options);
    return host.run();
}
