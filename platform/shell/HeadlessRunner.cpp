/*
 * Reads a play script, parses it and runs it against a launched game, turning each failure into a
 * line on stderr and an exit status. runHeadless puts the window-less view in place before the
 * launch and hands over to runPlayScript, which expects the game to be running already. The script
 * runner reaches the game through the callbacks in RunnerServices, so these are filled before it
 * is built.
 */
#include "shell/HeadlessRunner.h"

#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "script/PlayScript.h"
#include "script/ScriptRunner.h"
#include "shell/GameHost.h"

namespace shell {
namespace fs = std::filesystem;

std::optional<std::string> readPlayScript(const std::string& path, std::string* why) {
    engine::FileRead read = engine::readRegularFile(path, script::kMostScriptBytes);
    if (read)
        return std::move(read.bytes);
    // The ":1:" gives this message the same path:line: shape as the parse errors printed by
    // runPlayScript.
    if (read.fault == engine::FileRead::Fault::TooLarge) {
        *why = path + ":1: the script is " + std::to_string(read.size) +
               " bytes, over the limit of " + std::to_string(script::kMostScriptBytes);
    } else {
        *why = "cannot read the play script \"" + path + "\": it " + read.why();
    }
    return std::nullopt;
}

int runHeadless(GameHost& host) {
    host.useHeadlessView();
    if (!host.launch())
        return 2;
    host.headlessFrame();  // the first scene enters the stage
    return runPlayScript(host, host.options().script, "");
}

int runPlayScript(GameHost& host, const std::string& path, const std::string& screenshotFolder) {
    std::string why;
    const std::optional<std::string> text = readPlayScript(path, &why);
    if (!text) {
        std::fprintf(stderr, "twenty-tricks: %s\n", why.c_str());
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
        // With the folder "shots", "a.png" goes to "shots/a.png", while an absolute path is left
        // as it is.
        const std::string target =
            screenshotFolder.empty() || !relative ? file : screenshotFolder + "/" + file;
        return host.screenshot(target, why);
    };
    // A key that is not in the store reads as "false" or "0", so a script can check it before the
    // game has saved anything.
    services.storeValue = [&host](const std::string& key, bool asBoolean) {
        auto& store = host.engine().store();
        return asBoolean ? std::string(store.getBool(key, false) ? "true" : "false")
                         : std::to_string(store.getInt(key, 0));
    };
    services.currentMusic = [&host] { return host.log().playingMusic(); };
    // For "plays/a.play" this is "plays"; a bare "a.play" has an empty parent path, so the runner
    // gets "." instead.
    const std::string folder = fs::path(path).parent_path().string();
    script::ScriptRunner runner(services, host.events(), folder.empty() ? "." : folder);
    const script::ScriptStatus status = runner.run(*parsed);
    if (status != script::ScriptStatus::Passed) {
        std::fprintf(stderr, "twenty-tricks: %s: %s\n", path.c_str(), runner.message().c_str());
    }
    // The numeric values of ScriptStatus are the exit status itself, so renumbering them changes
    // what callers see.
    return static_cast<int>(status);
}

}  // namespace shell
