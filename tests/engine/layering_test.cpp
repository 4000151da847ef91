// The engine's lower modules include nothing above them: core stands on the standard library
// alone, input, audio, store and platform on core, media on core and the context. The context
// (engine/Engine.h) stands above every module it owns and is made in src/Engine.cpp, outside them;
// no module's public header includes it, so a program that uses a module's types needs no context
// to see them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The modules (and "Engine.h", the context) that the files under `folders` include, leaving
// out `module` itself.
std::set<std::string> includedModules(const std::string& module,
                                      const std::vector<fs::path>& folders) {
    std::set<std::string> found;
    const std::regex include(R"re(#include "engine/([A-Za-z]+)(/|\.h"))re");
    for (const fs::path& root : folders) {
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch match;
                if (std::regex_search(line, match, include) && match[1] != module)
                    found.insert(match[2] == "/" ? match[1].str() : match[1].str() + ".h");
            }
        }
    }
    return found;
}

const fs::path kSources = TT_SOURCE_DIR "/engine/src";
const fs::path kHeaders = TT_SOURCE_DIR "/engine/include/engine";
}  // namespace

TEST(Layering, LowerModulesIncludeNothingAboveThem) {
    const std::pair<const char*, std::set<std::string>> cases[] = {
        {"core", {}},
        {"input", {"core"}},
        {"audio", {"core"}},
        {"store", {"core"}},
        {"platform", {"core"}},
        // The caches reach the files and one another through the context.
        {"media", {"core", "Engine.h"}},
    };
    for (const auto& [module, allowed] : cases) {
        SCOPED_TRACE(module);
        for (const std::string& found :
             includedModules(module, {kSources / module, kHeaders / module}))
            EXPECT_TRUE(allowed.count(found)) << module << " includes " << found;
    }
}

TEST(Layering, NoModulesPublicHeaderIncludesTheContext) {
    for (const auto& folder : fs::directory_iterator(kHeaders)) {
        if (!folder.is_directory())
            continue;
        const std::string module = folder.path().filename().string();
        EXPECT_EQ(includedModules(module, {folder.path()}).count("Engine.h"), 0u)
            << "a public header of " << module << " includes engine/Engine.h";
    }
}
