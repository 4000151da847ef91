// Two games one after the other in one process, as the test programs run them: the second
// engine's labels, timelines and music reach its own event log, and the audio catalogue readies
// the second engine as it did the first; nothing of the first engine is used any more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "script/EventLog.h"
#include "shell/GameHost.h"

namespace {
namespace fs = std::filesystem;

// The event types (and music paths) of one host's log, after the title's first second.
struct TitleRun {
    std::set<std::string> types;
    std::set<std::string> music;
    bool sharedEffectsLoaded = false;
    std::uint64_t serial = 0;
};

TitleRun playTitle(const shell::Options& options) {
    TitleRun run;
    shell::GameHost host(options);
    if (!host.setUp() || (host.useHeadlessView(), !host.launch())) {
        ADD_FAILURE() << "the game does not start";
        return run;
    }
    for (int frame = 0; frame < 60; ++frame)
        host.headlessFrame();
    for (const script::Event& event : host.events().events()) {
        run.types.insert(event.type);
        if (event.type == "music" && event.fields.contains("path"))
            run.music.insert(event.fields["path"].get<std::string>());
    }
    auto& audio = host.engine().audio();
    run.sharedEffectsLoaded =
        audio.isEffectLoaded("wav/win.mp3") && audio.isEffectLoaded("wav/menuSelect.mp3");
    run.serial = host.engine().serial();
    return run;
}

size_t lineCount(const fs::path& file) {
    std::ifstream in(file);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

TEST(TwoEngines, TheSecondGameUsesNothingOfTheFirst) {
    const test_support::ScratchFolder scratch("twenty-two-engines");
    const fs::path& folder = scratch.path;
    shell::Options options;
    options.headless = true;
    options.saveDir = (folder / "first").string();
    options.events = (folder / "first.jsonl").string();

    const TitleRun first = playTitle(options);
    const size_t firstLines = lineCount(folder / "first.jsonl");
    options.saveDir = (folder / "second").string();  // a fresh install again
    options.events = (folder / "second.jsonl").string();
    const TitleRun second = playTitle(options);

    for (const TitleRun* run : {&first, &second}) {
        for (const char* type : {"scene", "label", "timeline", "music", "store"})
            EXPECT_EQ(run->types.count(type), 1u) << type;
        EXPECT_EQ(run->music, std::set<std::string>{"wav/welback.mp3"});
        EXPECT_TRUE(run->sharedEffectsLoaded);
    }
    EXPECT_NE(first.serial, second.serial);
    // The first game's log heard nothing of the second.
    EXPECT_EQ(lineCount(folder / "first.jsonl"), firstLines);
    EXPECT_EQ(lineCount(folder / "second.jsonl"), firstLines);
}

}  // namespace
