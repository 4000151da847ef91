#include "shell/Demo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "shell/GameHost.h"
#include "shell/HeadlessRunner.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// The class of the running scene's root layer ("" while there is none).
std::string runningSceneClass(engine::Engine& engine) {
    engine::Scene* scene = engine.director().getRunningScene();
    if (!scene || scene->getChildren().empty())
        return "";
    return std::string(scene->getChildren().front()->className());
}

// The scene the script's "# options:" line starts at, or "" (a broken line is named and
// ignored: the demo goes on from where the game is).
std::string startSceneOf(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = readPlayScript(path, &error);
    if (!text)
        return "";  // said when the script is played
    const std::optional<Options> options = parseScriptOptions(*text, &error);
    if (!options) {
        std::fprintf(stderr, "twenty-tricks: %s: options line: %s\n", path.c_str(), error.c_str());
        return "";
    }
    return options->start;
}

}  // namespace

int runDemo(GameHost& host) {
    const Options& options = host.options();
    const std::string folder = options.output.empty() ? "demo-screens" : options.output;
    std::printf("Playing the demo: screenshots go to %s/\n", folder.c_str());
    // One line per scene, so that a person without a display can follow the game.
    host.log().setSceneListener([&host](const std::string& name) {
        std::printf("%7.2f s  %s\n", static_cast<double>(host.frames()) / 60.0, name.c_str());
        std::fflush(stdout);
    });
    host.useHeadlessView();
    if (!host.launch())
        return 2;
    host.headlessFrame();  // the first scene enters the stage

    auto& engine = host.engine();
    const fs::path demoFolder =
        fs::path(engine.files().fullPathForFilename("demo/00-title.play")).parent_path();
    std::vector<std::string> scripts;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(demoFolder, error)) {
        if (entry.path().extension() == ".play")
            scripts.push_back(entry.path().string());
    }
    std::sort(scripts.begin(), scripts.end());
    if (scripts.empty()) {
        std::fprintf(stderr, "twenty-tricks: no demo scripts in %s\n", demoFolder.c_str());
        return 2;
    }
    for (const std::string& script : scripts) {
        if (engine.director().isEnded())
            break;
        // A round's script may name its round: while rounds before it are missing from the
        // build, the demo goes there itself; with all of them the round is already running.
        const std::string start = startSceneOf(script);
        if (!start.empty() && runningSceneClass(engine) != start && AppDelegate::startAt(start))
            host.headlessFrame();
        const int status = runPlayScript(host, script, folder);
        if (status != 0)
            return status;
    }
    std::printf("Demo finished: %zu scripts played.\n", scripts.size());
    return 0;
}

}  // namespace shell
