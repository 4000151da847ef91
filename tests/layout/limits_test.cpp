// Hostile layouts: past each limit a read gives one error line naming the file and the limit,
// and no node (a sub-layout past one leaves an empty node); at the limit it reads as usual.
#include <filesystem>
#include <fstream>
#include <functional>

#include "LayoutTestSupport.h"
#include "engine/core/Hooks.h"
#include "engine/layout/LayoutLimits.h"

using namespace engine;
using namespace layouttest;
namespace fs = std::filesystem;

namespace {

std::string repeat(const std::string& piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

/// `count` items made by `item(i)`, joined by commas.
std::string joined(size_t count, const std::function<std::string(size_t)>& item) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ',';
        text += item(i);
    }
    return text;
}

/// A root with a chain of nodes under it: `depth` nodes in all, the root being the first.
std::string nodesNested(int depth) {
    return R"({"root": )" + repeat(R"({"children": [)", depth - 1) + "{}" +
           repeat("]}", depth - 1) + "}";
}

/// A root whose comment holds brackets open `depth` deep in all (the document's own brace is 1).
std::string bracketsNested(int depth) {
    return R"({"root": {"comment": )" + repeat("[", depth - 2) + repeat("]", depth - 2) + "}}";
}

std::string flatNodes(int count) {
    return R"({"root": {"children": [)" + joined(count - 1, [](size_t) { return "{}"; }) + "]}}";
}

std::string timelines(int count) {
    return R"({"root": {}, "timelines": [)" +
           joined(count,
                  [](size_t i) {
                      return R"({"name": "t)" + std::to_string(i) + R"(", "length": 1})";
                  }) +
           "]}";
}

/// Keyframes of one track, with a callback and a sound cue among them.
std::string keyframes(int count) {
    return R"({"root": {"class": "Scene", "animation": {"t": {"rotation": [)" +
           joined(count - 2, [](size_t) { return R"({"time": 0, "value": 0})"; }) +
           R"(]}}}, "timelines": [{"name": "t", "length": 1,
               "callbacks": [{"time": 1, "selector": "callBack"}],
               "sounds": [{"time": 1, "file": "wav/x.mp3"}]}]})";
}

/// A valid layout padded with spaces to `bytes`.
std::string bytes(size_t size) {
    std::string text = R"({"root": {}})";
    text.resize(size, ' ');
    return text;
}

struct LimitCase {
    const char* what;
    std::function<std::string(bool past)> layout;
    const char* line;  // what the error line says after the file's name
};

class LimitTest : public LayoutTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, AtTheLimitReadsPastItIsOneLineAndNoNode) {
    const LimitCase& limit = GetParam();
    EXPECT_TRUE(read(limit.layout(false), "ccb/AtLimit.ccbi"));
    EXPECT_TRUE(errors.empty()) << errors.front();

    EXPECT_FALSE(read(limit.layout(true), "ccb/Hostile.ccbi"));
    EXPECT_FALSE(reader->getAnimationManager());
    EXPECT_EQ(errors, std::vector<std::string>{std::string("layout \"ccb/Hostile.ccbi\" is over a "
                                                           "limit: ") +
                                               limit.line});
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LimitTest,
    ::testing::Values(
        LimitCase{"NodeDepth", [](bool past) { return nodesNested(limits::kMostNodeDepth + past); },
                  "nodes nested more than 64 deep (with its sub-layouts)"},
        LimitCase{"Brackets",
                  [](bool past) { return bracketsNested(limits::kMostLayoutNesting + past); },
                  "brackets nested more than 160 deep"},
        LimitCase{"Nodes", [](bool past) { return flatNodes(limits::kMostNodes + past); },
                  "more than 10000 nodes (with its sub-layouts)"},
        LimitCase{"Timelines", [](bool past) { return timelines(limits::kMostTimelines + past); },
                  "more than 256 timelines (with its sub-layouts)"},
        LimitCase{"Keyframes", [](bool past) { return keyframes(limits::kMostKeyframes + past); },
                  "more than 20000 keyframes, callbacks and sounds (with its sub-layouts)"},
        LimitCase{"Bytes", [](bool past) { return bytes(limits::kMostLayoutBytes + past); },
                  "more than 1048576 bytes of layout text (with its sub-layouts)"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.what); });

// The file a tester made: a round's children nested 20,000 deep. It is refused before it is
// parsed, so neither the parser nor any walk over the tree goes that deep.
TEST_F(LayoutTest, TwentyThousandNestedChildrenAreOneLine) {
    EXPECT_FALSE(read(nodesNested(20000), "ccb/Deep.ccbi"));
    EXPECT_EQ(errors, std::vector<std::string>{
                          "layout \"ccb/Deep.ccbi\" is over a limit: brackets nested more than "
                          "160 deep"});
}

/// Layout files in a scratch folder searched first.
class HostileFileTest : public LayoutTest {
  protected:
    HostileFileTest() {
        fs::remove_all(folder);
        fs::create_directories(folder / "ccb");
        auto paths = runtime.files().searchPaths();
        paths.insert(paths.begin(), folder.string() + "/");
        runtime.files().setSearchPaths(paths);
    }
    ~HostileFileTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    Ref<Node> readFile(const std::string& name) {
        reader = make<LayoutReader>(library);
        return reader->readNodeGraphFromFile(name);
    }

    const fs::path folder =
        fs::temp_directory_path() / ("tt-layout-limits-" + std::to_string(::getpid()));
};

TEST_F(HostileFileTest, FileIsMeasuredBeforeItIsRead) {
    write("ccb/AtLimit.ccbi", bytes(limits::kMostLayoutBytes));
    EXPECT_TRUE(readFile("ccb/AtLimit.ccbi"));
    write("ccb/Large.ccbi", bytes(limits::kMostLayoutBytes + 1));
    EXPECT_FALSE(readFile("ccb/Large.ccbi"));
    EXPECT_EQ(errors, std::vector<std::string>{
                          "layout \"ccb/Large.ccbi\" is over a limit: more than 1048576 bytes of "
                          "layout text (with its sub-layouts)"});
}

std::string subLayouts(const std::string& file, int count) {
    return R"({"root": {"class": "Scene", "children": [)" +
           joined(count,
                  [&](size_t i) {
                      return R"({"type": "SubLayout", "file": ")" + file + R"(", "name": "s)" +
                             std::to_string(i) + R"(", "member": "m_s)" + std::to_string(i) +
                             R"("})";
                  }) +
           "]}}";
}

// A read's sub-layouts share its limits: the one that goes past a limit and every one after it
// are empty nodes in their places, with one line for them all.
TEST_F(HostileFileTest, SubLayoutsShareTheLimitsOfTheirRead) {
    write("ccb/Crowd.ccbi", flatNodes(limits::kMostNodes / 2));
    write("ccb/Stage.ccbi", subLayouts("ccb/Crowd.ccbi", 3));
    auto root = readFile("ccb/Stage.ccbi");
    ASSERT_TRUE(root);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "layout \"ccb/Crowd.ccbi\" is over a limit: more than 10000 nodes "
                          "(with its sub-layouts)"});
    // Each embedding keeps its member; the first holds its layout, the rest are empty.
    const auto& members = dynamic_cast<RecordingLayer&>(*root).members;
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->getChildrenCount(), size_t(limits::kMostNodes / 2 - 1));
    EXPECT_EQ(members[1]->getChildrenCount(), 0u);
    EXPECT_EQ(members[2]->getChildrenCount(), 0u);
}

/// A chain of `depth` nodes whose last one embeds `file`.
std::string chainTo(int depth, const std::string& file) {
    return R"({"root": )" + repeat(R"({"children": [)", depth - 1) +
           R"({"type": "SubLayout", "file": ")" + file + R"("})" + repeat("]}", depth - 1) + "}";
}

TEST_F(HostileFileTest, NodesNestThroughSubLayouts) {
    // The sub-layout's root takes the place of the 40th node: 25 more levels make 64.
    write("ccb/Outer.ccbi", chainTo(40, "ccb/Inner.ccbi"));
    write("ccb/Inner.ccbi", nodesNested(25));
    EXPECT_TRUE(readFile("ccb/Outer.ccbi"));
    EXPECT_TRUE(errors.empty()) << errors.front();

    write("ccb/Inner.ccbi", nodesNested(26));
    EXPECT_TRUE(readFile("ccb/Outer.ccbi"));
    EXPECT_EQ(errors, std::vector<std::string>{
                          "layout \"ccb/Inner.ccbi\" is over a limit: nodes nested more than 64 "
                          "deep (with its sub-layouts)"});
}

TEST_F(HostileFileTest, SubLayoutsTextCountsWithItsRead) {
    write("ccb/Half.ccbi", bytes(limits::kMostLayoutBytes / 2 + 1));
    std::string outer = subLayouts("ccb/Half.ccbi", 1);
    outer.resize(limits::kMostLayoutBytes / 2, ' ');
    write("ccb/Outer.ccbi", outer);
    EXPECT_TRUE(readFile("ccb/Outer.ccbi"));
    EXPECT_EQ(errors, std::vector<std::string>{
                          "layout \"ccb/Half.ccbi\" is over a limit: more than 1048576 bytes of "
                          "layout text (with its sub-layouts)"});
}

}  // namespace

namespace {

// Timelines that chain round without taking any time would start each other for ever within one
// frame: the link that closes the loop is cut, so each runs once.
TEST_F(LayoutTest, ChainOfTimelinesThatTakeNoTimeRunsOnce) {
    std::vector<std::string> events;
    runtime.hooks().setTimelineObserver([&](TimelineEvent event, Node*, const std::string& name) {
        events.push_back((event == TimelineEvent::Started ? "start " : "end ") + name);
        if (events.size() == 100)
            manager->stop();  // without the cut, this ends the loop
    });
    auto root = read(R"({"root": {}, "autoplay": "a", "timelines": [
        {"name": "a", "chain": "b"}, {"name": "b", "length": 0, "chain": "a"}]})");
    ASSERT_TRUE(root);
    enterStage(*root);
    frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start a", "end a"}));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace

namespace {

// What the layout fuzzer found, kept as it found it: each file reads (or not) with its error
// lines, and plays every timeline for a few frames without hanging or crashing.
TEST_F(LayoutTest, FuzzFindingsReadAndPlay) {
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TT_TEST_DIR) / "fixtures" / "fuzz")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        size_t starts = 0;
        runtime.hooks().setTimelineObserver([&](TimelineEvent event, Node*, const std::string&) {
            if (event == TimelineEvent::Started && ++starts == 1000)
                manager->stop();
        });
        auto text = runtime.files().readText(entry.path().string());
        ASSERT_TRUE(text);
        errors.clear();
        auto root = read(*text, entry.path().filename().string());
        if (!root) {
            EXPECT_EQ(errors.size(), 1u);
            continue;
        }
        enterStage(*root);
        for (const std::string& name : manager->timelineNames())
            manager->runTimeline(name);
        frames(3);
        EXPECT_LT(starts, 1000u);
        root->onExit();
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
