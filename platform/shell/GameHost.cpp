#include "shell/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/HeadlessClock.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/WindowTarget.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "script/NodeQuery.h"
#include "script/ScriptRunner.h"
#include "shell/Bunnymark.h"
#include "shell/Monkey.h"
#include "shell/Preview.h"
#include "shell/Resources.h"

namespace shell {
namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

/// The director's view of a render target.
class TargetView : public engine::GLView {
  public:
    explicit TargetView(engine::RenderTarget* target) : target_(target) {}
    engine::Size frameSize() const override {
        return target_ ? target_->pixelSize() : engine::Size{960, 640};
    }

  private:
    engine::RenderTarget* target_;
};
TargetView headlessView(nullptr);

script::EventLog* activeLog = nullptr;

void recordLabel(const engine::Label& label, const std::string& text) {
    if (!activeLog)
        return;
    engine::Json fields = {{"text", text}};
    if (!label.getMemberName().empty())
        fields["member"] = label.getMemberName();
    activeLog->record("label", std::move(fields));
}

const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "begin";
        case engine::TouchPhase::Moved:
            return "move";
        case engine::TouchPhase::Ended:
            return "end";
        case engine::TouchPhase::Cancelled:
            return "cancel";
    }
    return "?";
}

/// Hears the audio engine's calls for the event log and keeps the track that plays.
class AudioLog : public engine::AudioObserver {
  public:
    explicit AudioLog(script::EventLog& log) : log_(log) {}
    void onAudioCall(const engine::AudioCall& call) override {
        const std::string path(call.path);
        switch (call.op) {
            case engine::AudioOp::PlayMusic:
                if (call.succeeded)
                    playing_ = path;
                log_.record("music", {{"path", path}, {"loop", call.loop}});
                break;
            case engine::AudioOp::StopMusic:
                playing_.clear();
                log_.record("music", {{"stop", true}});
                break;
            case engine::AudioOp::PlayEffect:
                log_.record("sound", {{"path", path}, {"loop", call.loop}, {"id", call.effectId}});
                break;
            case engine::AudioOp::StopEffect:
                log_.record("sound", {{"stop", true}, {"id", call.effectId}});
                break;
            case engine::AudioOp::StopAllEffects:
                log_.record("sound", {{"stop", true}, {"id", -1}});
                break;
            default:
                break;  // loading and unloading are not played sounds
        }
    }
    const std::string& playing() const { return playing_; }

  private:
    script::EventLog& log_;
    std::string playing_;
};
std::unique_ptr<AudioLog> audioLog;

std::string readFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scene a demo script names in its "# options: --start NAME" line, or "".
std::string demoStartScene(const std::string& script) {
    const std::string marker = "# options:";
    const size_t line = script.find(marker);
    if (line == std::string::npos)
        return "";
    std::istringstream options(
        script.substr(line + marker.size(), script.find('\n', line) - line - marker.size()));
    std::string word;
    while (options >> word) {
        if (word == "--start" && options >> word)
            return word;
    }
    return "";
}

// The class of the running scene's root layer ("" while there is none).
std::string runningSceneClass() {
    engine::Scene* scene = engine::Engine::get().director().getRunningScene();
    if (!scene || scene->getChildren().empty())
        return "";
    return std::string(scene->getChildren().front()->className());
}
}  // namespace

GameHost::GameHost(Options options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    if (engine_) {
        // Quitting right after a win must not lose it: write what is still pending.
        engine_->store().flushPending();
        engine_->audio().setObserver(nullptr);
        engine::AnimationManager::setTimelineObserver({});
        engine::Label::setTextObserver(nullptr);
        engine::setLogSink({});
    }
    activeLog = nullptr;
    offscreenRenderer_.reset();
    offscreen_.reset();
    app_.reset();
    engine_.reset();
    audioLog.reset();
}

bool GameHost::setUpEngine() {
    const std::string resources = findResources(options_.resources);
    if (resources.empty()) {
        std::fprintf(stderr, "twenty-tricks: cannot find the game's Resources folder%s%s\n",
                     options_.resources.empty() ? "" : ": ", options_.resources.c_str());
        return false;
    }
    engine_ = std::make_unique<engine::Engine>();
    engine_->files().setSearchPaths({resources});
    if (!options_.saveDir.empty())
        engine_->files().setWritablePath(options_.saveDir);
    if (!options_.language.empty()) {
        if (auto language = engine::languageFromCode(options_.language)) {
            engine_->platform().setLanguage(*language);
        }
    }
    // The shooting range's holes are drawn from lrand48: seeded from the clock, or fixed.
    srand48(options_.seed ? *options_.seed : static_cast<long>(std::time(nullptr)));
    if (options_.headless)
        engine_->audio().setOutput(engine::AudioOutput::Silent);
    if (!options_.events.empty() && !events_.openFile(options_.events)) {
        std::fprintf(stderr, "twenty-tricks: cannot write the event log \"%s\"\n",
                     options_.events.c_str());
        return false;
    }
    connectEventLog();
    return true;
}

void GameHost::connectEventLog() {
    events_.setClock([this] { return static_cast<double>(frames_) / 60.0; });
    activeLog = &events_;
    engine::setLogSink([this](engine::LogPriority priority, std::string_view line) {
        events_.record("log",
                       {{"priority", engine::logTag(priority)}, {"line", std::string(line)}});
    });
    engine_->director().setSceneObserver([this](engine::Scene& scene) {
        const std::string name = script::sceneClass(&scene);
        events_.record("scene", {{"class", name}});
    });
    engine_->touches().setObserver([this](engine::TouchPhase phase, const engine::Touch& touch) {
        events_.record("touch", {{"phase", phaseName(phase)},
                                 {"finger", touch.getId()},
                                 {"x", touch.getLocation().x},
                                 {"y", touch.getLocation().y}});
    });
    engine_->backKey().setObserver([this] { events_.record("key", {{"key", "back"}}); });
    engine_->store().setObserver([this](const engine::StoreEvent& event) {
        engine::Json fields = {{"flush", event.kind == engine::StoreEventKind::Flush}};
        if (event.kind == engine::StoreEventKind::Flush) {
            fields["value"] = event.value != 0;  // whether the file was written
        } else {
            fields["key"] = std::string(event.key);
            if (event.kind == engine::StoreEventKind::SetBool) {
                fields["value"] = event.value != 0;
            } else {
                fields["value"] = event.value;
            }
        }
        events_.record("store", std::move(fields));
    });
    audioLog = std::make_unique<AudioLog>(events_);
    engine_->audio().setObserver(audioLog.get());
    engine::AnimationManager::setTimelineObserver(
        [this](engine::TimelineEvent event, engine::Node* owner, const std::string& name) {
            events_.record(
                "timeline",
                {{"name", name},
                 {"owner", owner ? std::string(owner->className()) : std::string()},
                 {"event", event == engine::TimelineEvent::Started ? "start" : "complete"}});
        });
    engine::Label::setTextObserver(recordLabel);
    engine_->platform().setMessageBoxObserver([this](std::string_view text,
                                                     std::string_view title) {
        events_.record("messagebox", {{"text", std::string(text)}, {"title", std::string(title)}});
    });
    engine_->platform().setAdObserver([this](const std::string& call, engine::Json arguments) {
        events_.record("ads", {{"call", call}, {"arguments", std::move(arguments)}});
    });
}

bool GameHost::launch() {
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching())
        return false;
    if (!AppDelegate::startAt(options_.start)) {
        std::fprintf(stderr, "twenty-tricks: cannot start at %s\n", options_.start.c_str());
        return false;
    }
    return true;
}

int GameHost::run() {
    if (!setUpEngine())
        return 2;
    if (options_.bunnymark != 0)
        return runBunnymark(options_);
    if (!options_.preview.empty())
        return runPreview();
    return options_.headless ? runHeadless() : runWindow();
}

bool GameHost::ensureOffscreen() {
    if (offscreenRenderer_)
        return true;
    offscreen_ = engine::OffscreenTarget::create();
    if (!offscreen_)
        return false;
    offscreen_->beginFrame();
    offscreenRenderer_ = std::make_unique<engine::GlRenderer>();
    offscreenRenderer_->setReleasePixelsOnUpload(true);  // it lives as long as the game
    return offscreenRenderer_->isReady();
}

bool GameHost::screenshot(const std::string& path, std::string* error) {
    if (!ensureOffscreen()) {
        *error = "no offscreen drawing surface (EGL) is available";
        return false;
    }
    std::error_code ignored;
    if (fs::path(path).has_parent_path())
        fs::create_directories(fs::path(path).parent_path(), ignored);
    auto& director = engine_->director();
    offscreen_->beginFrame();
    offscreenRenderer_->beginFrame(director);
    director.renderFrame(*offscreenRenderer_);
    offscreenRenderer_->endFrame();
    const bool saved = offscreen_->saveScreenshot(path);
    offscreen_->endFrame();
    if (!saved)
        *error = "cannot write the screenshot \"" + path + "\"";
    return saved;
}

void GameHost::headlessFrame() {
    auto& director = engine_->director();
    if (options_.render && ensureOffscreen()) {
        offscreen_->beginFrame();
        offscreenRenderer_->beginFrame(director);
        director.drawFrame(kFrame, offscreenRenderer_.get());
        offscreenRenderer_->endFrame();
        offscreen_->endFrame();
    } else {
        director.drawFrame(kFrame, nullptr);
    }
    ++frames_;
}

int GameHost::runHeadless() {
    engine_->platform().setGLView(&headlessView);
    const bool demo = options_.script.empty() && options_.monkey == 0;
    const std::string folder = options_.output.empty() ? "demo-screens" : options_.output;
    if (demo) {
        std::printf("Playing the demo: screenshots go to %s/\n", folder.c_str());
        // One line per scene, so that a person without a display can follow the game.
        engine_->director().setSceneObserver([this](engine::Scene& scene) {
            const std::string name = script::sceneClass(&scene);
            events_.record("scene", {{"class", name}});
            std::printf("%7.2f s  %s\n", static_cast<double>(frames_) / 60.0, name.c_str());
            std::fflush(stdout);
        });
    }
    if (!launch())
        return 2;
    headlessFrame();  // the first scene enters the stage
    if (options_.monkey > 0)
        return runMonkey();
    if (!demo)
        return runScript(options_.script, "");
    // The demo is every script of the demo folder, in name order: the title and intro first,
    // then one per round.
    const fs::path demoFolder =
        fs::path(engine_->files().fullPathForFilename("demo/00-title.play")).parent_path();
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
        if (engine_->director().isEnded())
            break;
        // A round's script may name its round: while rounds before it are missing from the
        // build, the demo goes there itself; with all of them the round is already running.
        bool readable = false;
        const std::string start = demoStartScene(readFile(script, &readable));
        if (!start.empty() && runningSceneClass() != start && AppDelegate::startAt(start))
            headlessFrame();
        const int status = runScript(script, folder);
        if (status != 0)
            return status;
    }
    std::printf("Demo finished: %zu scripts played.\n", scripts.size());
    return 0;
}

int GameHost::runScript(const std::string& path, const std::string& screenshotFolder) {
    bool readable = false;
    const std::string text = readFile(path, &readable);
    if (!readable) {
        std::fprintf(stderr, "twenty-tricks: cannot read the play script \"%s\"\n", path.c_str());
        return 2;
    }
    script::ParseError error;
    auto parsed = script::parsePlayScript(text, &error);
    if (!parsed) {
        std::fprintf(stderr, "twenty-tricks: %s:%d: %s\n", path.c_str(), error.line,
                     error.message.c_str());
        return 2;
    }
    script::RunnerServices services;
    services.stepFrame = [this] { headlessFrame(); };
    services.screenshot = [this, screenshotFolder](const std::string& file, std::string* why) {
        const bool relative = fs::path(file).is_relative();
        const std::string target =
            screenshotFolder.empty() || !relative ? file : screenshotFolder + "/" + file;
        return screenshot(target, why);
    };
    services.storeValue = [this](const std::string& key, bool asBoolean) {
        auto& store = engine_->store();
        return asBoolean ? std::string(store.getBool(key, false) ? "true" : "false")
                         : std::to_string(store.getInt(key, 0));
    };
    services.currentMusic = [] { return audioLog ? audioLog->playing() : std::string(); };
    const std::string folder = fs::path(path).parent_path().string();
    script::ScriptRunner runner(services, events_, folder.empty() ? "." : folder);
    const script::ScriptStatus status = runner.run(*parsed);
    if (status != script::ScriptStatus::Passed) {
        std::fprintf(stderr, "twenty-tricks: %s: %s\n", path.c_str(), runner.message().c_str());
    }
    return static_cast<int>(status);
}

int GameHost::runMonkey() {
    // Error lines are what the storm looks for: a whole install writes none.
    int unexpected = 0;
    engine::setLogSink([this, &unexpected](engine::LogPriority priority, std::string_view line) {
        events_.record("log",
                       {{"priority", engine::logTag(priority)}, {"line", std::string(line)}});
        if (priority == engine::LogPriority::Error)
            ++unexpected;
    });
    int scenes = 0;
    engine_->director().setSceneObserver([this, &scenes](engine::Scene& scene) {
        ++scenes;
        events_.record("scene", {{"class", script::sceneClass(&scene)}});
    });
    const auto seed = static_cast<std::uint32_t>(options_.seed ? *options_.seed : 1);
    const bool onTitle = options_.start.empty() || options_.start == "MainScene";
    const script::Script storm = makeMonkeyScript(seed, options_.monkey, !onTitle);
    script::RunnerServices services;
    services.stepFrame = [this] { headlessFrame(); };
    script::ScriptRunner runner(services, events_, ".");
    const std::uint64_t framesBefore = frames_;
    auto& director = engine_->director();
    auto onTheTitle = [&director] {
        return script::sceneClass(director.getRunningScene()) == "MainScene";
    };
    script::ScriptStatus status = script::ScriptStatus::Passed;
    size_t played = 0;
    for (const script::Command& command : storm.commands) {
        if (command.op == script::Op::Back && onTheTitle()) {
            // The back key would quit here; the player comes back to the scene instead.
            if (!onTitle)
                AppDelegate::startAt(options_.start);
            headlessFrame();
        } else {
            status = runner.run(script::Script{{command}});
            if (command.op == script::Op::Back)
                headlessFrame();  // the screen it closes is gone before the next key is judged
        }
        if (status != script::ScriptStatus::Passed || director.isEnded())
            break;
        ++played;
    }
    const bool stuck = !director.isEnded() && !director.getRunningScene();
    const bool cutShort = played < storm.commands.size();
    std::printf(
        "monkey: %d events (seed %u) from %s: %llu frames, %d scene changes, %d unexpected "
        "error lines%s%s\n",
        options_.monkey, seed, options_.start.empty() ? "MainScene" : options_.start.c_str(),
        static_cast<unsigned long long>(frames_ - framesBefore), scenes, unexpected,
        stuck ? ", no scene running" : "",
        cutShort ? (", the game quit after " + std::to_string(played) + " of " +
                    std::to_string(storm.commands.size()) + " steps")
                       .c_str()
                 : "");
    if (status == script::ScriptStatus::Malformed) {
        std::fprintf(stderr, "twenty-tricks: monkey: %s\n", runner.message().c_str());
    }
    return (unexpected > 0 || stuck || cutShort || status == script::ScriptStatus::Malformed) ? 1
                                                                                              : 0;
}

int GameHost::runPreview() {
    if (!ensureOffscreen()) {
        std::fprintf(stderr, "twenty-tricks: no offscreen drawing surface (EGL) is available\n");
        return 2;
    }
    engine_->platform().setGLView(&headlessView);
    PreviewRequest request{options_.preview, options_.previewTimeline, options_.previewTime,
                           options_.output.empty() ? "preview.png" : options_.output};
    return previewLayout(request, [this](const std::string& file, std::string* why) {
        return screenshot(file, why);
    });
}

int GameHost::runWindow() {
    auto window = engine::WindowTarget::create("Twenty Tricks", 960, 640);
    if (!window) {
        std::fprintf(stderr,
                     "twenty-tricks: cannot open a window (no display?). Try ./play --headless\n");
        return 2;
    }
    TargetView view(window.get());
    engine_->platform().setGLView(&view);
    window->beginFrame();
    engine::GlRenderer renderer;
    if (!renderer.isReady())
        return 2;
    renderer.setReleasePixelsOnUpload(true);  // it lives as long as the game
    window->setAppEventHandler([this](engine::AppEvent event) {
        switch (event) {
            case engine::AppEvent::Background:
                app_->applicationDidEnterBackground();
                engine_->store().flushPending();
                break;
            case engine::AppEvent::Foreground:
                app_->applicationWillEnterForeground();
                break;
            case engine::AppEvent::Quit:
                engine_->store().flushPending();
                break;
        }
    });
    if (!launch())
        return 2;

    auto& director = engine_->director();
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director.getAnimationInterval()));
    auto nextFrame = Clock::now();
    while (!window->isQuitRequested() && !director.isEnded()) {
        window->pollEvents();
        window->beginFrame();
        renderer.beginFrame(director);
        director.drawFrame(kFrame, &renderer);
        renderer.endFrame();
        window->endFrame();
        ++frames_;
        nextFrame += interval;
        const auto now = Clock::now();
        if (nextFrame > now) {
            std::this_thread::sleep_until(nextFrame);
        } else if (now - nextFrame > interval * 4) {
            nextFrame = now;  // a long stall (a dragged window): do not rush to catch up
        }
    }
    return 0;
}

}  // namespace shell
