// What every screen of the game costs, scene by scene (title, intro pages, level select,
// finale and the twenty rounds):
//   build_warm/S    built from its shipped layout with a warm texture cache (under 16 ms)
//   build_cold/S    the same after the texture and sprite-frame caches were emptied (under 60 ms)
//   update/S        one frame of actions, schedules, timelines and touch dispatch while the
//                   scene's busiest timeline runs and a finger drags across (under 0.2 ms)
//   draw/S          one frame drawn offscreen at 960 x 640 through GlRenderer (under 4 ms)
//   plain_draw/S    the limit: the same quads from one vertex buffer, one draw per texture
//   build_cold_2x/S the cold build with the double picture set (two pixels per design unit)
//   textures_on_stage/S, textures_on_stage_2x/S  the texture cache's bytes while the scene is
//                   on the stage over the title, with each picture set
//   textures_after_leave/S  the texture cache's bytes after the scene was left and purged
// and the whole launch up to the first drawn title frame (under 300 ms). Everything runs
// headless (EGL surfaceless) and writes only into a temp folder of its own. Times are read
// from the "real_time" field (milliseconds).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Finish.h"
#include "MainScene.h"
#include "PlainGl.h"
#include "RoundSceneMgr.h"
#include "RoundTable.h"
#include "SelectScene.h"
#include "VisibleRect.h"
#include "Welcom.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"

namespace {
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kSettleFrames = 60;        // a second on stage: the opening transition is over
constexpr int kMaxTimelineFrames = 600;  // a looping timeline is followed for ten seconds
constexpr engine::Size kScreen = AppDelegate::kDesignSize;  // a design unit to a pixel
constexpr float kFingerY = kScreen.height / 2;              // the drag goes across the middle
constexpr int kScreenWidth = static_cast<int>(kScreen.width);
constexpr int kScreenHeight = static_cast<int>(kScreen.height);

// --- the scenes --------------------------------------------------------------------------------

/// One screen of the game: how the game builds it and where its own layout's timelines are.
struct SceneEntry {
    std::string name;
    engine::Ref<engine::Scene> (*build)();
    engine::AnimationManager* (*rootTimelines)(engine::Node* root);
};

template <class T>
engine::AnimationManager* timelinesOf(engine::Node* root) {
    auto* typed = dynamic_cast<T*>(root);
    return typed ? typed->animationManager() : nullptr;
}

engine::AnimationManager* roundTimelines(engine::Node* root) {
    auto* round = dynamic_cast<RoundFrame*>(root);
    return round ? round->roundAnimationManager() : nullptr;
}

const std::vector<SceneEntry>& allScenes() {
    static const std::vector<SceneEntry> scenes = [] {
        std::vector<SceneEntry> all = {
            {"MainScene", &MainScene::scene, &timelinesOf<MainScene>},
            {"Welcom", &Welcom::scene, &timelinesOf<Welcom>},
            {"Welcom2", &Welcom2::scene, &timelinesOf<Welcom2>},
            {"SelectScene", &SelectScene::scene, &timelinesOf<SelectScene>},
            {"Finish", &Finish::scene, &timelinesOf<Finish>},
        };
        for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round)
            all.push_back(
                {"Round" + std::to_string(round), roundRow(round).scene, &roundTimelines});
        return all;
    }();
    return scenes;
}

/// The layout root of a scene the game built (its only child).
engine::Node* layoutRoot(engine::Scene& scene) {
    const auto& children = scene.getChildren();
    return children.empty() ? nullptr : children.front().get();
}

void collectSubLayoutTimelines(engine::Node& node,
                               std::vector<engine::Ref<engine::AnimationManager>>& out) {
    if (auto* manager = dynamic_cast<engine::AnimationManager*>(node.getUserObject())) {
        if (std::find(out.begin(), out.end(), manager) == out.end())
            out.emplace_back(manager);
    }
    for (const auto& child : node.getChildren())
        collectSubLayoutTimelines(*child, out);
}

/// Every animation manager of a scene: its own layout's first, then the sub-layouts' in tree
/// order (the order is the same for every build of the scene).
std::vector<engine::Ref<engine::AnimationManager>> timelineManagers(const SceneEntry& entry,
                                                                    engine::Scene& scene) {
    std::vector<engine::Ref<engine::AnimationManager>> managers;
    engine::Node* root = layoutRoot(scene);
    if (!root)
        return managers;
    if (engine::AnimationManager* own = entry.rootTimelines(root))
        managers.emplace_back(own);
    collectSubLayoutTimelines(*root, managers);
    return managers;
}

// --- the stage ---------------------------------------------------------------------------------

struct FixedView : engine::GLView {
    engine::Size frameSize() const override { return kScreen; }
};

/// A folder of its own under the temp directory for the saved progress; removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "twenty-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

/// The game launched as it starts on a device, the title on stage, optionally with an offscreen
/// GL context and renderer. Scenes are pushed over the title, as the game does.
class Stage {
  public:
    explicit Stage(bool withRenderer) {
        engine::setLogToStderr(false);
        engine.files().setSearchPaths({TT_SOURCE_DIR "/Resources"});
        engine.files().setWritablePath(save.path().string());
        engine.audio().setOutput(engine::AudioOutput::Silent);
        engine.platform().setGLView(&view);
        VisibleRect::reset();
        if (withRenderer) {
            target = engine::OffscreenTarget::create(kScreenWidth, kScreenHeight);
            if (!target)
                return;
            target->beginFrame();
            renderer = std::make_unique<engine::GlRenderer>();
            if (!renderer->isReady())
                return;
        }
        launched = app.applicationDidFinishLaunching();
        frames(1);
    }
    ~Stage() {
        if (target)
            target->beginFrame();  // the renderer frees its textures in its context
        renderer.reset();
        engine.director().end();
        engine.director().drawFrame(kFrame, nullptr);
        engine::setLogToStderr(true);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// False when the title or the GL context asked for could not be had.
    bool ready() const { return launched; }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.director().drawFrame(kFrame, nullptr);
    }

    /// Pushes a new build of the scene over the title and lets it run for a second.
    engine::Ref<engine::Scene> enter(const SceneEntry& entry) {
        engine::Ref<engine::Scene> scene = entry.build();
        if (!scene)
            return nullptr;
        engine.director().pushScene(scene);
        frames(kSettleFrames);
        return scene;
    }

    /// Leaves everything above the title.
    void backToTitle() {
        engine::Director& director = engine.director();
        for (int guard = 0; guard < 8 && director.sceneStackSize() > 1; ++guard) {
            director.popScene();
            frames(1);
        }
    }

    /// Draws the scene on stage as it is now and waits until the GPU has finished it.
    void drawNow() {
        target->beginFrame();
        renderer->beginFrame(engine.director());
        engine.director().renderFrame(*renderer);
        renderer->endFrame();
        glFinish();
    }

    TempFolder save;  // outlives the engine, which may still write the progress as it goes
    engine::Engine engine;
    FixedView view;
    std::unique_ptr<engine::OffscreenTarget> target;
    std::unique_ptr<engine::GlRenderer> renderer;
    AppDelegate app;
    bool launched = false;
};

// --- build ---------------------------------------------------------------------------------------

void emptyPictureCaches(engine::Engine& engine) {
    engine.textures().removeAllTextures();
    engine.spriteFrames().removeSpriteFrames();
    // The transition sheet is loaded once at launch and stays for the whole game.
    engine.spriteFrames().addSpriteFramesWithFile("tps/transition.plist");
}

void BM_Build(benchmark::State& state, const SceneEntry* entry, bool cold, float contentScale) {
    Stage stage(false);
    if (!stage.ready()) {
        state.SkipWithError("the title could not be launched");
        return;
    }
    stage.engine.director().setContentScaleFactor(contentScale);
    engine::Ref<engine::Scene> warm = entry->build();  // loads its pictures: the cache is warm
    engine::Ref<engine::Scene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene = nullptr;  // destroying the last build is no part of the next one
        if (cold) {
            warm = nullptr;
            stage.frames(1);
            emptyPictureCaches(stage.engine);
        }
        state.ResumeTiming();
        scene = entry->build();
        benchmark::DoNotOptimize(scene.get());
        if (!scene) {
            state.SkipWithError("the scene could not be built");
            break;
        }
    }
}

// --- update ------------------------------------------------------------------------------------

/// A timeline of a scene: which of its managers and the timeline's name.
struct TimelineChoice {
    size_t manager = 0;
    std::string name;
    std::string label;  // "timeline" or "sub-layout.ccbi:timeline"
    int frames = 0;     // frames it runs for, up to kMaxTimelineFrames
    double meanFrameSeconds = 0;
};

std::string labelOf(const engine::AnimationManager& manager, size_t index,
                    const std::string& timeline) {
    if (index == 0)
        return timeline;
    return fs::path(manager.layoutName()).filename().string() + ":" + timeline;
}

/// Runs one timeline on a fresh build of the scene and times its frames (no finger down).
TimelineChoice timeTimeline(Stage& stage, const SceneEntry& entry, size_t managerIndex,
                            const std::string& name) {
    TimelineChoice choice{managerIndex, name, "", 0, 0};
    engine::Ref<engine::Scene> scene = stage.enter(entry);
    if (!scene)
        return choice;
    auto managers = timelineManagers(entry, *scene);
    if (managerIndex < managers.size()) {
        engine::AnimationManager& manager = *managers[managerIndex];
        choice.label = labelOf(manager, managerIndex, name);
        manager.runTimeline(name);
        engine::Director& director = stage.engine.director();
        double total = 0;
        while (choice.frames < kMaxTimelineFrames && manager.runningTimelineName() == name &&
               director.getRunningScene() == scene.get()) {
            const auto start = std::chrono::steady_clock::now();
            director.drawFrame(kFrame, nullptr);
            total +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++choice.frames;
        }
        if (choice.frames > 0)
            choice.meanFrameSeconds = total / choice.frames;
    }
    stage.backToTitle();
    return choice;
}

/// The timeline of the scene whose frames cost most (each timed twice, the faster run kept).
TimelineChoice busiestTimeline(Stage& stage, const SceneEntry& entry) {
    const engine::Ref<engine::Scene> spare = entry.build();  // keeps the pictures cached
    engine::Ref<engine::Scene> probe = stage.enter(entry);
    std::vector<std::pair<size_t, std::string>> candidates;
    if (probe) {
        auto managers = timelineManagers(entry, *probe);
        for (size_t m = 0; m < managers.size(); ++m) {
            for (const std::string& name : managers[m]->timelineNames())
                candidates.emplace_back(m, name);
        }
    }
    probe = nullptr;
    stage.backToTitle();
    TimelineChoice best;
    for (const auto& [manager, name] : candidates) {
        TimelineChoice first = timeTimeline(stage, entry, manager, name);
        const TimelineChoice second = timeTimeline(stage, entry, manager, name);
        first.meanFrameSeconds = std::min(first.meanFrameSeconds, second.meanFrameSeconds);
        if (first.frames > 0 && first.meanFrameSeconds > best.meanFrameSeconds)
            best = first;
    }
    return best;
}

void BM_Update(benchmark::State& state, const SceneEntry* entry) {
    Stage stage(false);
    if (!stage.ready()) {
        state.SkipWithError("the title could not be launched");
        return;
    }
    // The search is long; the benchmark's repeated runs reuse its answer.
    static std::map<std::string, TimelineChoice> found;
    if (!found.count(entry->name))
        found[entry->name] = busiestTimeline(stage, *entry);
    const TimelineChoice busiest = found[entry->name];
    // A screen without timelines (the level select) is timed a second at a time.
    const bool timed = busiest.frames > 0;
    const int passFrames = timed ? busiest.frames : kSettleFrames;
    state.SetLabel(timed ? busiest.label : "no timeline");
    engine::Director& director = stage.engine.director();
    engine::TouchDispatcher& touches = stage.engine.touches();

    // Each pass: the timeline started and a finger put down at the left edge; the finger
    // crosses the screen while the timeline runs and lifts when it ends. The scene is built
    // afresh only when it left the stage; a spare build keeps its pictures in the cache.
    const engine::Ref<engine::Scene> spare = entry->build();
    engine::Ref<engine::Scene> scene;
    engine::Ref<engine::AnimationManager> manager;
    engine::Touch finger;
    int frame = 0;
    auto startPass = [&] {
        if (!scene || director.getRunningScene() != scene.get()) {
            manager = nullptr;
            scene = nullptr;
            stage.backToTitle();
            scene = stage.enter(*entry);
            if (!scene)
                return false;
            auto managers = timelineManagers(*entry, *scene);
            if (timed && busiest.manager >= managers.size())
                return false;
            if (timed)
                manager = managers[busiest.manager];
        }
        if (manager)
            manager->runTimeline(busiest.name);
        finger = engine::Touch(1, {0, kFingerY});
        touches.dispatch(engine::TouchPhase::Began, finger);
        frame = 0;
        return true;
    };
    if (!startPass()) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    const float step = kScreen.width / static_cast<float>(passFrames);
    for (auto _ : state) {
        if (frame >= passFrames || (manager && manager->runningTimelineName() != busiest.name) ||
            director.getRunningScene() != scene.get()) {
            state.PauseTiming();
            touches.dispatch(engine::TouchPhase::Ended, finger);
            const bool started = startPass();
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("the scene could not be built again");
                break;
            }
        }
        ++frame;
        finger.moveTo({step * static_cast<float>(frame), kFingerY});
        touches.dispatch(engine::TouchPhase::Moved, finger);
        director.drawFrame(kFrame, nullptr);
    }
    touches.dispatch(engine::TouchPhase::Ended, finger);
    manager = nullptr;
    scene = nullptr;
    stage.backToTitle();
    state.counters["timeline_frames"] = busiest.frames;  // 0: no timeline
}

// --- draw ----------------------------------------------------------------------------------------

/// The scene on the stage over the title, ready to draw offscreen; empty (and the benchmark
/// skipped) when there is no GL context or the scene cannot be built.
engine::Ref<engine::Scene> enterToDraw(benchmark::State& state, Stage& stage,
                                       const SceneEntry& entry) {
    if (!stage.ready()) {
        state.SkipWithError("no offscreen GL context, or the title could not be launched");
        return nullptr;
    }
    engine::Ref<engine::Scene> scene = stage.enter(entry);
    if (!scene)
        state.SkipWithError("the scene could not be built");
    return scene;
}

void BM_Draw(benchmark::State& state, const SceneEntry* entry) {
    Stage stage(true);
    const engine::Ref<engine::Scene> scene = enterToDraw(state, stage, *entry);
    if (!scene)
        return;
    stage.drawNow();  // uploads the pictures
    for (auto _ : state)
        stage.drawNow();
    state.counters["draw_calls"] = stage.renderer->drawCallsLastFrame();
    stage.target->endFrame();
}

/// The triangles of one texture, after those of the textures before it in the vertex buffer.
struct TextureRun {
    GLuint texture = 0;
    std::vector<engine::QuadVertex> vertices;  // three a triangle
    GLint first = 0;
};

engine::Color4B toBytes(engine::Color4F c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

/// What GlRenderer put on screen, as triangle lists grouped by texture in the order the
/// textures first appear; polygon fills take a white picture and their colour.
std::vector<TextureRun> groupByTexture(const engine::FrameRecording& recording, GLuint white) {
    std::vector<TextureRun> runs;
    auto runOf = [&](GLuint texture) -> TextureRun& {
        for (TextureRun& run : runs) {
            if (run.texture == texture)
                return run;
        }
        return runs.emplace_back(TextureRun{texture, {}, 0});
    };
    for (const engine::RecordedQuad& quad : recording.quads) {
        auto& out = runOf(quad.texture).vertices;
        for (int corner : {0, 1, 2, 2, 1, 3})
            out.push_back(quad.corners[corner]);
    }
    for (const engine::RecordedTriangle& triangle : recording.triangles) {
        auto& out = runOf(white).vertices;
        for (const engine::Vec2& corner : triangle.corners)
            out.push_back({corner, {0.5f, 0.5f}, toBytes(triangle.color)});
    }
    return runs;
}

void BM_PlainDraw(benchmark::State& state, const SceneEntry* entry) {
    Stage stage(true);
    const engine::Ref<engine::Scene> scene = enterToDraw(state, stage, *entry);
    if (!scene)
        return;
    engine::FrameRecording recording;
    stage.drawNow();
    stage.renderer->setRecorder(&recording);
    stage.drawNow();
    stage.renderer->setRecorder(nullptr);

    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    static constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
    std::vector<TextureRun> runs = groupByTexture(recording, white);
    std::vector<engine::QuadVertex> source;
    for (TextureRun& run : runs) {
        run.first = static_cast<GLint>(source.size());
        source.insert(source.end(), run.vertices.begin(), run.vertices.end());
    }
    if (source.empty()) {
        state.SkipWithError("the frame draws nothing");
        glDeleteTextures(1, &white);
        return;
    }

    const GLuint program = bench::plainTexturedProgram(kScreenWidth, kScreenHeight);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto vertexBytes = static_cast<GLsizeiptr>(source.size() * sizeof(engine::QuadVertex));
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_DYNAMIC_DRAW);
    std::vector<engine::QuadVertex> vertices(source.size());

    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_STENCIL_TEST);
    glActiveTexture(GL_TEXTURE0);
    for (GLuint attribute : {0u, 1u, 2u})
        glEnableVertexAttribArray(attribute);
    constexpr GLsizei stride = sizeof(engine::QuadVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(engine::QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(engine::QuadVertex, texCoord)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(engine::QuadVertex, color)));
    glViewport(0, 0, kScreenWidth, kScreenHeight);

    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        std::copy(source.begin(), source.end(), vertices.begin());
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices.data());
        for (const TextureRun& run : runs) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, static_cast<GLsizei>(run.vertices.size()));
        }
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(runs.size());
    state.counters["triangles"] = static_cast<double>(source.size() / 3);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    glDeleteTextures(1, &white);
    stage.target->endFrame();
}

// --- textures on the stage ----------------------------------------------------------------------

void BM_TexturesOnStage(benchmark::State& state, const SceneEntry* entry, float contentScale) {
    Stage stage(false);
    if (!stage.ready()) {
        state.SkipWithError("the title could not be launched");
        return;
    }
    stage.engine.director().setContentScaleFactor(contentScale);
    engine::TextureCache& textures = stage.engine.textures();
    size_t bytes = 0;
    for (auto _ : state) {
        stage.backToTitle();
        stage.frames(1);
        emptyPictureCaches(stage.engine);
        if (!stage.enter(*entry)) {
            state.SkipWithError("the scene could not be built");
            break;
        }
        textures.removeUnusedTextures();
        bytes = textures.memoryBytes();
    }
    state.counters["texture_bytes"] = static_cast<double>(bytes);
}

// --- textures after leaving ----------------------------------------------------------------------

void BM_TexturesAfterLeave(benchmark::State& state, const SceneEntry* entry) {
    Stage stage(false);
    if (!stage.ready()) {
        state.SkipWithError("the title could not be launched");
        return;
    }
    engine::TextureCache& textures = stage.engine.textures();
    size_t baseline = 0, after = 0;
    for (auto _ : state) {
        textures.removeUnusedTextures();
        baseline = textures.memoryBytes();
        if (!stage.enter(*entry)) {
            state.SkipWithError("the scene could not be built");
            break;
        }
        stage.backToTitle();
        textures.removeUnusedTextures();
        after = textures.memoryBytes();
    }
    state.counters["texture_bytes"] = static_cast<double>(after);
    state.counters["baseline_bytes"] = static_cast<double>(baseline);
}

[[maybe_unused]] const bool scenesRegistered = [] {
    for (const SceneEntry& entry : allScenes()) {
        const SceneEntry* scene = &entry;
        benchmark::RegisterBenchmark(("build_warm/" + entry.name).c_str(), BM_Build, scene, false,
                                     1.f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("build_cold/" + entry.name).c_str(), BM_Build, scene, true,
                                     1.f)
            ->Unit(benchmark::kMillisecond);
        // The same with the double picture set, as a screen of two pixels per unit loads it.
        benchmark::RegisterBenchmark(("build_cold_2x/" + entry.name).c_str(), BM_Build, scene, true,
                                     2.f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("textures_on_stage/" + entry.name).c_str(),
                                     BM_TexturesOnStage, scene, 1.f)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("textures_on_stage_2x/" + entry.name).c_str(),
                                     BM_TexturesOnStage, scene, 2.f)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("update/" + entry.name).c_str(), BM_Update, scene)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("draw/" + entry.name).c_str(), BM_Draw, scene)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("plain_draw/" + entry.name).c_str(), BM_PlainDraw, scene)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("textures_after_leave/" + entry.name).c_str(),
                                     BM_TexturesAfterLeave, scene);
    }
    return true;
}();

// --- launch --------------------------------------------------------------------------------------

// From nothing to the first title frame drawn offscreen: engine, GL context, launch, first
// frame. Each iteration starts cold (a fresh engine and texture cache).
void BM_LaunchToFirstTitleFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    const TempFolder save;
    for (auto _ : state) {
        engine::Engine engine;
        engine.files().setSearchPaths({TT_SOURCE_DIR "/Resources"});
        engine.files().setWritablePath(save.path().string());
        engine.audio().setOutput(engine::AudioOutput::Silent);
        VisibleRect::reset();
        FixedView view;
        engine.platform().setGLView(&view);
        auto target = engine::OffscreenTarget::create(kScreenWidth, kScreenHeight);
        if (!target) {
            state.SkipWithError("no offscreen GL context");
            break;
        }
        target->beginFrame();
        {
            engine::GlRenderer renderer;
            AppDelegate app;
            app.applicationDidFinishLaunching();
            renderer.beginFrame(engine.director());
            engine.director().drawFrame(kFrame, &renderer);
            renderer.endFrame();
            target->readPixels();  // waits until the frame is really drawn
            engine.director().end();
            engine.director().drawFrame(kFrame, nullptr);
        }
        target->endFrame();
    }
    engine::setLogToStderr(true);
}
BENCHMARK(BM_LaunchToFirstTitleFrame)
    ->Name("launch_to_first_title_frame")
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
