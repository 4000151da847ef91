// Reading a round-sized layout: 300 nodes (sprites, labels, menus, layers) with 10 timelines,
// pictures already in the texture cache. Target: under 5 ms per read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/media/TextureCache.h"

namespace {

using namespace engine;

// Sprites pick their timeline by index modulo this, so the 183 sprites spread almost evenly:
// timelines 0 to 2 move 19 each, the other seven 18.
constexpr int kTimelineCount = 10;
constexpr int kPictureCount = 10;

// The index wraps, so callers may pass any count from 0 up: picture(29) names picture9.png.
// BM_ReadRoundLayout caches textures under these same names, so both must come from here.
std::string picture(int i) {
    return "image/bench/picture" + std::to_string(i % kPictureCount) + ".png";
}

// The value goes out and returns to `from` at second 2, which is the "length" benchLayout() gives
// every timeline.
Json keyframes(float from, float to) {
    return Json::array({{{"time", 0}, {"value", from}, {"easing", "easeInOut"}, {"rate", 2}},
                        {{"time", 1}, {"value", to}},
                        {{"time", 2}, {"value", from}}});
}

// The "animation" object is keyed by timeline name, and under it by property. Index 137, for
// instance, gives sprite137 with picture7, at (137, 137), moved by timeline7.
Json animatedSprite(int index, int z) {
    // Must spell the name as benchLayout() does in its "timelines" list, or the keyframes would
    // belong to no timeline there.
    const std::string timeline = "timeline" + std::to_string(index % kTimelineCount);
    return {{"type", "Sprite"},
            {"name", "sprite" + std::to_string(index)},
            {"member", "m_sp" + std::to_string(index)},
            {"image", picture(index)},
            {"position", {index % 960, index % 640}},
            {"scale", 0.5},
            {"z", z},
            {"animation",
             {{timeline,
               {{"position", Json::array({{{"time", 0}, {"value", {0, 0}}},
                                          {{"time", 1}, {"value", {100, 50}}},
                                          {{"time", 2}, {"value", {0, 0}}}})},
                {"rotation", keyframes(0, 90)}}}}}};
}

// The root, 29 groups of ten (a layer holding six animated sprites, a label and a menu with a
// button) and nine more animated sprites: 300 nodes, each timeline moving about 18 of them.
Json benchLayout() {
    Json children = Json::array();
    // Runs on through all groups and the loose sprites (0 to 182), so that names and members stay
    // unique in the whole layout.
    int index = 0;
    for (int g = 0; g < 29; ++g) {
        Json group = Json::array();
        for (int i = 0; i < 6; ++i)
            group.push_back(animatedSprite(index++, i));
        group.push_back({{"type", "LabelBMFont"}, {"text", "Lv1"}, {"font", "fonts/over.fnt"}});
        group.push_back({{"type", "Menu"},
                         {"children", Json::array({{{"type", "MenuItemImage"},
                                                    {"normal", picture(g)},
                                                    {"pressed", picture(g + 1)},
                                                    {"selector", "menuTitp"}}})}});
        children.push_back(
            {{"type", "Layer"}, {"name", "group" + std::to_string(g)}, {"children", group}});
    }
    for (int i = 0; i < 9; ++i)
        children.push_back(animatedSprite(index++, 10));
    // One entry for each name animatedSprite() can produce. The callback and the sound give every
    // timeline keyframes of its own beside those of the nodes.
    Json timelines = Json::array();
    for (int t = 0; t < kTimelineCount; ++t) {
        timelines.push_back(
            {{"name", "timeline" + std::to_string(t)},
             {"length", 2},
             {"callbacks", Json::array({{{"time", 1}, {"selector", "callBack"}}})},
             {"sounds", Json::array({{{"time", 0.5}, {"file", "wav/click.mp3"}}})}});
    }
    return {{"root", {{"type", "Layer"}, {"children", children}}},
            {"timelines", timelines},
            {"autoplay", "timeline0"}};
}

// Stands in for the game's scene classes: it accepts each member and hands back a callable,
// empty-bodied function for each selector, so the m_sp members, "menuTitp" and "callBack" all find
// an answer.
struct AnswerEverything : LayoutMemberBinder, LayoutSelectorResolver {
    bool onAssignLayoutMember(Object*, const std::string&, Node*) override { return true; }
    MenuCallback resolveMenuSelector(Object*, const std::string&) override {
        return [](MenuItem*) {};
    }
    TimelineCallback resolveTimelineCallback(Object*, const std::string&) override {
        return [](Node*) {};
    }
};

// Setup writes the layout to a real file, so a pass covers file reading, parsing and node
// building. The node count below and the release of the locals `root` and `reader` also fall
// inside the timed loop.
void BM_ReadRoundLayout(benchmark::State& state) {
    Engine runtime;
    size_t errorLines = 0;
    setLogToStderr(false);
    // The sink holds a reference to the local errorLines, so it has to be taken out again before
    // this function returns.
    setLogSink([&](LogPriority priority, std::string_view) {
        if (priority == LogPriority::Error)
            ++errorLines;
    });
    const auto folder = std::filesystem::temp_directory_path() / "tt_bench_layout";
    std::filesystem::create_directories(folder / "ccb");
    // The stream is a temporary: it is closed at the end of this statement, so the text is on disk
    // before the first read.
    std::ofstream(folder / "ccb" / "Bench_960x640.ccbi") << benchLayout().dump(2);
    // The labels use the game's bitmap font.
    runtime.files().setSearchPaths(
        {folder.string() + "/", std::string(TT_SOURCE_DIR) + "/Resources/"});
    // Blank pictures of 64 x 64 pixels, 4 bytes each (16384 bytes), stored under the paths the
    // layout names, to keep picture decoding out of the figures.
    for (int i = 0; i < kPictureCount; ++i) {
        runtime.textures().addTexture(
            picture(i),
            make<Texture2D>(picture(i), 64, 64, std::vector<std::uint8_t>(64 * 64 * 4)));
    }
    auto library = NodeLoaderLibrary::create();
    library->registerDefaultNodeLoaders();
    AnswerEverything targets;

    size_t nodes = 0;
    for (auto _ : state) {
        // A new reader for each pass, while the loader library and the targets are shared by all
        // passes.
        auto reader = make<LayoutReader>(library, &targets, &targets);
        auto root = reader->readNodeGraphFromFile("ccb/Bench_960x640.ccbi");
        if (!root)
            state.SkipWithError("the bench layout did not read");
        benchmark::DoNotOptimize(root.get());
        // Reset in each pass, so that the counter gives the nodes of one tree and not the sum over
        // passes.
        nodes = 0;
        // Walks the tree with its own stack instead of recursion. The raw pointers stay valid
        // because `root` holds the tree meanwhile.
        std::vector<Node*> open{root.get()};
        while (!open.empty()) {
            Node* node = open.back();
            open.pop_back();
            ++nodes;
            for (const auto& child : node->getChildren())
                open.push_back(child.get());
        }
    }
    if (errorLines > 0)
        state.SkipWithError("the bench layout gave error lines");
    state.counters["nodes"] = static_cast<double>(nodes);
    std::filesystem::remove_all(folder);
    setLogSink({});
    setLogToStderr(true);
}
BENCHMARK(BM_ReadRoundLayout)->Unit(benchmark::kMillisecond);

// The JSON parse alone, to tell the reader's own share from the parser's.
void BM_ParseRoundLayoutText(benchmark::State& state) {
    // Made once, before timing starts. The argument is the indent: 2 gives the same text as the
    // file in BM_ReadRoundLayout, -1 a compact text on one line.
    const std::string text = benchLayout().dump(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
// Both runs parse the same data, so the gap between them is the cost of the white space.
BENCHMARK(BM_ParseRoundLayoutText)->Arg(2)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
