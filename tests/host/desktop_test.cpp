// The game at home on the desktop, driven through SDL's own event queue (its offscreen video
// driver, no display needed): a session recorded with --record replays headless to the same
// event log; M turns the sound off and on, says so and keeps the choice; F11 and Alt+Enter fill
// the screen; the window opens at --size and cannot shrink below a usable size; and what a
// playthrough sounds like (SDL's disk driver) never reaches full scale.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/ScratchFolder.h"
#include "../support/SdlEvents.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Json.h"
#include "engine/director/Director.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/WindowTarget.h"
#include "engine/store/KeyValueStore.h"
#include "script/EventLog.h"
#include "script/NodeQuery.h"
#include "shell/GameHost.h"
#include "shell/HeadlessRunner.h"
#include "shell/Options.h"
#include "shell/WindowLoop.h"

namespace {
namespace fs = std::filesystem;
using test_support::push;
using test_support::pushKey;
using test_support::pushMouse;

// The lines of an event log file that a replay must give again (everything but log lines), up
// to the time `until`.
std::vector<std::string> comparableLines(const fs::path& file, double until) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const engine::Json event = engine::Json::parse(line);
        if (event["type"] != "log" && event["t"].get<double>() <= until)
            lines.push_back(line);
    }
    return lines;
}

class DesktopTest : public ::testing::Test {
  protected:
    // The GL driver stays loaded for the whole program (see window_loop_test.cpp).
    static void SetUpTestSuite() {
        static engine::OffscreenTarget* const driverKeeper =
            engine::OffscreenTarget::create(960, 640).release();
        (void)driverKeeper;
    }
    DesktopTest() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        options_.saveDir = (scratch_.path / "save").string();
    }
    ~DesktopTest() override {
        loop_.reset();
        host_.reset();
        ::unsetenv("SDL_DISKAUDIOFILE");
    }

    // Starts the game in a window with the options so far; false when SDL has no GL window.
    bool openWindow() {
        host_.emplace(options_);
        if (!host_->setUp())
            return false;
        loop_.emplace(*host_);
        return loop_->open();
    }
    // The window with its session recorded and its events logged, to be replayed headless.
    bool openRecordingWindow() {
        options_.record = recording_.string();
        options_.events = windowLog_.string();
        return openWindow();
    }
    // Replays the recording with nothing but --script, in a process of its own, as a player's
    // bug report would be replayed; its exit status.
    int replayRecording() const {
        const std::string command = std::string(TT_BINARY_DIR "/platform/twenty-tricks") +
                                    " --headless --script " + recording_.string() + " --save-dir " +
                                    (scratch_.path / "replay-save").string() + " --events " +
                                    replayLog_.string();
        return std::system(command.c_str());
    }
    void closeWindow() {
        loop_.reset();
        host_.reset();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(loop_->frame());
    }
    // Where a node of the running scene is drawn, in window pixels (the window is 960 x 640).
    std::pair<int, int> windowPointOf(const std::string& path) {
        std::vector<std::string> steps;
        for (size_t from = 0; from <= path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            steps.push_back(path.substr(from, slash - from));
            from = slash + 1;
        }
        std::string failed;
        engine::Node* node =
            script::findPath(engine::Engine::get().director().getRunningScene(), steps, &failed);
        EXPECT_NE(node, nullptr) << "nothing answers to " << failed;
        if (!node)
            return {0, 0};
        const engine::Vec2 at = script::anchorInWorld(*node);
        return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(640 - at.y))};
    }
    // A click on a node: press and release in one poll, as a quick hand gives them.
    void click(const std::string& path) {
        const auto [x, y] = windowPointOf(path);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
    SDL_Window* sdlWindow() const { return SDL_GL_GetCurrentWindow(); }

    test_support::ScratchFolder scratch_{"twenty-desktop"};
    const fs::path recording_ = scratch_.path / "session.play";
    const fs::path windowLog_ = scratch_.path / "window.jsonl";
    const fs::path replayLog_ = scratch_.path / "replay.jsonl";
    shell::Options options_;
    std::optional<shell::GameHost> host_;
    std::optional<shell::WindowLoop> loop_;
};

TEST_F(DesktopTest, ARecordedWindowSessionReplaysHeadlessToTheSameEventLog) {
    if (!openRecordingWindow())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    // The title's opening, its play button, both intro pages into round 1, a drag with many
    // motions a frame, a quick click, and the back key out of the round.
    frames(150);
    click("menuPlay");
    frames(150);
    click("menuContinue");
    frames(150);
    click("menuContinue");
    frames(150);
    pushMouse(SDL_MOUSEBUTTONDOWN, 300, 400);
    for (int step = 1; step <= 12; ++step) {
        for (int motion = 0; motion < 3; ++motion)
            pushMouse(SDL_MOUSEMOTION, 300 + 10 * step + motion, 400 - 7 * step);
        frames(1);
    }
    pushMouse(SDL_MOUSEBUTTONUP, 420, 316);
    frames(30);
    pushMouse(SDL_MOUSEBUTTONDOWN, 600, 200);
    pushMouse(SDL_MOUSEBUTTONUP, 600, 200);
    frames(40);
    pushKey(SDLK_ESCAPE);
    frames(90);
    const std::vector<script::Event> played = host_->events().events();
    const auto backKey = std::find_if(played.begin(), played.end(),
                                      [](const script::Event& e) { return e.type == "key"; });
    ASSERT_NE(backKey, played.end());
    EXPECT_GE(std::count_if(played.begin(), played.end(),
                            [](const script::Event& e) { return e.type == "touch"; }),
              15);
    const double lastInput = backKey->t;
    closeWindow();

    // The recording names the seed and the language, and replays headless.
    std::string error;
    const std::optional<std::string> text = shell::readPlayScript(recording_.string(), &error);
    ASSERT_TRUE(text) << error;
    const auto fromScript = shell::parseScriptOptions(*text, &error);
    ASSERT_TRUE(fromScript) << error;
    EXPECT_TRUE(fromScript->seed);
    EXPECT_FALSE(fromScript->language.empty());
    ASSERT_EQ(replayRecording(), 0) << *text;

    // Up to the back key's frame, which is where the replay ends, the two logs are one.
    const std::vector<std::string> replayed = comparableLines(replayLog_, lastInput);
    EXPECT_EQ(replayed, comparableLines(windowLog_, lastInput)) << *text;
    EXPECT_GT(replayed.size(), 40u);
    EXPECT_EQ(std::count_if(replayed.begin(), replayed.end(),
                            [](const std::string& line) {
                                return line.find("\"class\":\"Round1\"") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(replayed);
}

// A button held when the window is minimised fires neither in the window nor on the replay:
// the recording writes the finger the window took away as a cancel, not a release.
TEST_F(DesktopTest, ATouchTheWindowCancelsIsRecordedAsACancel) {
    if (!openRecordingWindow())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    frames(60);
    const auto [x, y] = windowPointOf("menuSelect");
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(10);
    SDL_Event window{};
    window.window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(window);
    frames(10);
    window.window.event = SDL_WINDOWEVENT_RESTORED;
    push(window);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    frames(60);
    const std::vector<script::Event> played = host_->events().events();
    const auto cancel = std::find_if(played.begin(), played.end(), [](const script::Event& e) {
        return e.type == "touch" && e.fields["phase"] == "cancel";
    });
    ASSERT_NE(cancel, played.end());
    const double cancelledAt = cancel->t;
    EXPECT_EQ(
        engine::Engine::get().director().getRunningScene()->getChildren().front()->className(),
        std::string_view("MainScene"));
    closeWindow();

    std::string error;
    const std::optional<std::string> text = shell::readPlayScript(recording_.string(), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_NE(text->find("\ncancel "), std::string::npos) << *text;
    ASSERT_EQ(replayRecording(), 0) << *text;
    // The store's flush on minimising is the window's own, not the player's.
    auto withoutStore = [cancelledAt](const fs::path& file) {
        std::vector<std::string> lines = comparableLines(file, cancelledAt + 1.0 / 60);
        std::erase_if(lines, [](const std::string& line) {
            return line.find("\"type\":\"store\"") != std::string::npos;
        });
        return lines;
    };
    EXPECT_EQ(withoutStore(replayLog_), withoutStore(windowLog_)) << *text;
}

TEST_F(DesktopTest, TheMKeyTurnsTheSoundOffAndOnSaysSoAndKeepsTheChoice) {
    if (!openWindow())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    auto& audio = engine::Engine::get().audio();
    EXPECT_FALSE(audio.isMuted());
    frames(60);
    const bool musicPlayed = audio.isBackgroundMusicPlaying();
    pushKey(SDLK_m);
    frames(1);
    EXPECT_TRUE(audio.isMuted());
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), musicPlayed) << "the music plays on, unheard";
    EXPECT_EQ(loop_->notice().shown(), "Sound off");
    EXPECT_NE(engine::Engine::get().director().getOverlay(), nullptr);
    EXPECT_EQ(loop_->notice().opacity(), 255);
    frames(shell::Notice::kFrames - shell::Notice::kFadeFrames / 2);
    EXPECT_GT(loop_->notice().opacity(), 0) << "it fades out at the end of its time";
    EXPECT_LT(loop_->notice().opacity(), 255);
    frames(shell::Notice::kFadeFrames / 2);
    EXPECT_EQ(loop_->notice().shown(), "") << "the notice goes after a moment";
    EXPECT_EQ(engine::Engine::get().director().getOverlay(), nullptr);
    pushKey(SDLK_m, KMOD_LCTRL);  // Ctrl+M is no mute key
    frames(1);
    EXPECT_TRUE(audio.isMuted());
    closeWindow();

    // The choice was saved: the next start is silent, and M brings the sound back.
    ASSERT_TRUE(openWindow());
    EXPECT_TRUE(engine::Engine::get().audio().isMuted());
    pushKey(SDLK_m);
    frames(1);
    EXPECT_FALSE(engine::Engine::get().audio().isMuted());
    EXPECT_EQ(loop_->notice().shown(), "Sound on");
    EXPECT_FALSE(engine::Engine::get().store().getBool("muted", true));
    closeWindow();

    // --mute starts muted whatever was saved, without changing what was saved.
    options_.mute = true;
    ASSERT_TRUE(openWindow());
    EXPECT_TRUE(engine::Engine::get().audio().isMuted());
    EXPECT_FALSE(engine::Engine::get().store().getBool("muted", true));
}

TEST_F(DesktopTest, TheWindowOpensAtItsSizeFillsTheScreenOnF11OrAltEnterAndKeepsItsIcon) {
    options_.width = 1200;
    options_.height = 700;
    if (!openWindow())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow(), &width, &height);
    EXPECT_EQ(width, 1200);
    EXPECT_EQ(height, 700);
    SDL_SetWindowSize(sdlWindow(), 200, 100);
    SDL_GetWindowSize(sdlWindow(), &width, &height);
    EXPECT_EQ(width, shell::kMinimumWidth);
    EXPECT_EQ(height, shell::kMinimumHeight);

    auto& window = loop_->window();
    EXPECT_FALSE(window.isFullscreen());
    pushKey(SDLK_F11);
    frames(1);
    EXPECT_TRUE(window.isFullscreen());
    pushKey(SDLK_RETURN, KMOD_LALT);
    frames(1);
    EXPECT_FALSE(window.isFullscreen());
    pushKey(SDLK_RETURN);  // Enter alone is no switch
    frames(1);
    EXPECT_FALSE(window.isFullscreen());
    // The icon was read: no error line names it.
    for (const script::Event& event : host_->events().events())
        EXPECT_EQ(event.fields.dump().find("icon"), std::string::npos) << event.fields.dump();
    closeWindow();

    options_.fullscreen = true;
    ASSERT_TRUE(openWindow());
    EXPECT_TRUE(loop_->window().isFullscreen());
}

// The icon is a picture from the install like any other: one declaring 20,000 x 20,000 pixels
// is one error line naming it and the limit, and the window opens and runs without it.
TEST_F(DesktopTest, AnIconPastThePictureLimitsIsOneErrorLineAndTheWindowRuns) {
    // The install, linked entry by entry but for its icon.
    const fs::path resources = scratch_.path / "res";
    fs::create_directories(resources);
    for (const auto& entry : fs::directory_iterator(TT_SOURCE_DIR "/Resources")) {
        if (entry.path().filename() != "icon.png")
            fs::create_symlink(entry.path(), resources / entry.path().filename());
    }
    fs::copy_file(TT_SOURCE_DIR "/tests/media/fixtures/hostile/declares_20000_square.png",
                  resources / "icon.png");
    options_.resources = resources.string();
    if (!openWindow())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    frames(3);
    std::vector<std::string> errors;
    for (const script::Event& event : host_->events().events()) {
        if (event.type == "log" && event.fields.value("priority", "") == "E")
            errors.push_back(event.fields.value("line", ""));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("icon.png"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("over the limit"), std::string::npos) << errors[0];
}

// The title's music with the clicks of its buttons on top, played at the real pace and
// written by SDL's disk driver as it would be heard.
TEST_F(DesktopTest, APlaythroughInTheWindowNeverReachesFullScale) {
    const fs::path heard = scratch_.path / "heard.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    if (!openWindow())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    ASSERT_FALSE(engine::Engine::get().audio().isSilent());
    auto pacedFrames = [this](int count) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            frames(1);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    };
    pacedFrames(60);
    click("menuPlay");  // a click over the title's music, then the intro's poof and laugh
    pacedFrames(150);
    for (int page = 0; page < 2; ++page) {  // both intro pages' buttons click again
        click("menuContinue");
        pacedFrames(90);
    }
    closeWindow();

    std::ifstream in(heard, std::ios::binary);
    std::vector<float> samples(fs::file_size(heard) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    ASSERT_GT(samples.size(), 44100u * 2);
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    EXPECT_LE(loudest, 0.89f) << "-1 dBFS is the ceiling";
    EXPECT_GT(loudest, 0.2f) << "the music is heard";
}

}  // namespace
