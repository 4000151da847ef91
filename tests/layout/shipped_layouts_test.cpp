// Every layout shipped under Resources/ccb/ reads without an error line, on the engine alone:
// a stand-in of the node's kind takes the place of each of the game's classes, and stand-in
// binders and resolvers answer every member and selector.
#include <gtest/gtest.h>

#include <filesystem>

#include "LayoutTestSupport.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

/// Takes every member and answers every selector with a callback that does nothing.
struct PermissiveTargets : LayoutMemberBinder, LayoutSelectorResolver {
    bool onAssignLayoutMember(Object*, const std::string&, Node*) override { return true; }
    MenuCallback resolveMenuSelector(Object*, const std::string&) override {
        return [](MenuItem*) {};
    }
    TimelineCallback resolveTimelineCallback(Object*, const std::string&) override {
        return [](Node*) {};
    }
};

std::vector<std::string> shippedLayouts() {
    std::vector<std::string> names;
    const fs::path folder = fs::path(TT_SOURCE_DIR) / "Resources" / "ccb";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".ccbi")
            names.push_back("ccb/" + entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShippedLayouts, EveryLayoutReadsWithoutAnErrorLine) {
    Engine runtime;
    runtime.files().setSearchPaths({std::string(TT_SOURCE_DIR) + "/Resources/"});
    // Pictures, fonts and sub-layouts are really loaded: a missing one is an error line.
    std::vector<std::string> errors;
    setLogToStderr(false);
    setLogSink([&](LogPriority priority, std::string_view line) {
        if (priority == LogPriority::Error)
            errors.emplace_back(line);
    });

    auto library = NodeLoaderLibrary::create();
    library->registerDefaultNodeLoaders();
    library->setAcceptUnknownClasses(true);
    PermissiveTargets targets;
    for (const std::string& name : shippedLayouts()) {
        SCOPED_TRACE(name);
        errors.clear();
        auto reader = make<LayoutReader>(library, &targets, &targets);
        EXPECT_TRUE(reader->readNodeGraphFromFile(name));
        for (const auto& line : errors)
            ADD_FAILURE() << line;
    }
    setLogSink({});
    setLogToStderr(true);
}

}  // namespace
