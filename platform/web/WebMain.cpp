#include <emscripten.h>
#include <cstdio>
#include <string>
#include <vector>
#include "shell/GameHost.h"
#include "shell/Options.h"
extern "C" EMSCRIPTEN_KEEPALIVE void tt_web_back() {}
extern "C" EMSCRIPTEN_KEEPALIVE void tt_web_visibility(int) {}
int main(int argc, char** argv) {
    std::string error;
    auto options = shell::parseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) { std::fprintf(stderr, "twenty-tricks: %s\n", error.c_str()); return 2; }
    shell::GameHost host(*options);
    int status = host.run();
    EM_ASM({ Module.scriptFinished($0); }, status);
    return status;
}
