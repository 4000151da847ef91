/*
 * Reads a play script, parses it and hands it to a ScriptRunner whose services step, draw and
 * query the host. runHeadless launches the game first, whereas runPlayScript needs one already
 * launched and can be called for script after script. A file that cannot be read or parsed returns
 * 2, the number of ScriptStatus::Malformed, before any command runs.
 */
#include "shell/HeadlessRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "script/ScriptRunner.h"
#include "shell/GameHost.h"

namespace shell {
namespace fs = std::filesystem;

std::optional<std::string> readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // An empty file yields an empty string, not nullopt; only a failed open gives nullopt.
    text << in.rdbuf();
    return text.str();
}

int runHeadless(GameHost& host) {
    host.useHeadlessView();
    if (!host.launch())
        return 2;
    host.headlessFrame();  // the first scene enters the stage
    return runPlayScript(host, host.options().script, "");
}

int runPlayScript(GameHost& host, const std::string& path, const std::string& screenshotFolder) {
    const std::optional<std::string> text = readTextFile(path);
    if (!text) {
        std::fprintf(stderr, "twenty-tricks: cannot read the play script \"%s\"\n", path.c_str());
        return 2;
    }
    script::ParseError error;
    auto parsed = script::parsePlayScript(*text, &error);
    if (!parsed) {
        std::fprintf(stderr, "twenty-tricks: %s:%d: %s\n", path.c_str(), error.line,
                     error.message.c_str());
        return 2;
    }
    script::RunnerServices services;
    services.stepFrame = [&host] { host.headlessFrame(); };
    services.screenshot = [&host, screenshotFolder](const std::string& file, std::string* why) {
        const bool relative = fs::path(file).is_relative();
        // With the folder "demo-screens", "a.png" becomes "demo-screens/a.png"; an absolute path,
        // or any path when the folder is empty, is used as written.
        const std::string target =
            screenshotFolder.empty() || !relative ? file : screenshotFolder + "/" + file;
        return host.screenshot(target, why);
    };
    services.storeValue = [&host](const std::string& key, bool asBoolean) {
        auto& store = host.engine().store();
        // The fallbacks are false and 0, so a script sees a missing key as "false" or "0".
        return asBoolean ? std::string(store.getBool(key, false) ? "true" : "false")
                         : std::to_string(store.getInt(key, 0));
    };
    services.currentMusic = [&host] { return host.log().playingMusic(); };
    // "demo/00-title.play" gives "demo"; a bare file name has no parent path, so "." stands in for
    // it.
    const std::string folder = fs::path(path).parent_path().string();
    script::ScriptRunner runner(services, host.events(), folder.empty() ? "." : folder);
    const script::ScriptStatus status = runner.run(*parsed);
    if (status != script::ScriptStatus::Passed) {
        std::fprintf(stderr, "twenty-tricks: %s: %s\n", path.c_str(), runner.message().c_str());
    }
    // The enum's numbers are the process status, so changing them changes what callers of the
    // program see.
    return static_cast<int>(status);
}

}  // namespace shell
