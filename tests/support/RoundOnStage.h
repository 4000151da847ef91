// A round opened the way the game opens it, for every test of a round: the game launched on the
// shipped assets, the round pushed over the title, and half a second of the fixed clock for its
// opening. Beside it, what a player does and notices: taps, the effects heard, the running
// timeline and the result panel.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "AppDelegate.h"
#include "OverMenu.h"
#include "RoundFrame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace test_support {

template <class RoundClass = RoundFrame>
class RoundOnStage : public GameTest {
  protected:
    static constexpr float kFrame = engine::HeadlessClock::kFrame;
    /// The opening transition, and a little more.
    static constexpr float kOpening = 0.5f;

    RoundOnStage() { engine.audio().setObserver(&sounds_); }
    ~RoundOnStage() override { engine.audio().setObserver(nullptr); }

    /// Launches the game onto its title; once, later calls do nothing. Call with
    /// ASSERT_NO_FATAL_FAILURE.
    void launch() {
        if (launched_)
            return;
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        launched_ = true;
    }

    /// Opens round `number` over the title, launching the game first and leaving the round
    /// opened before, if any; `round_` is its layer, and the effects heard so far are forgotten.
    /// Call with ASSERT_NO_FATAL_FAILURE.
    void openRound(int number) {
        const std::string name = "Round" + std::to_string(number);
        ASSERT_NO_FATAL_FAILURE(launch());
        round_ = nullptr;
        while (engine.director().sceneStackSize() > 1) {
            engine.director().popScene();
            clock.step();
        }
        ASSERT_TRUE(AppDelegate::startAt(name));
        wait(kOpening);
        engine::Scene* scene = engine.director().getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        round_ = dynamic_cast<RoundClass*>(scene->getChildren().front().get());
        ASSERT_NE(round_, nullptr) << name << " is not the running scene";
        sounds_.clear();
    }

    /// Makes the round read `text` as its layout file `file` ("Round9_960x640.ccbi") instead of
    /// the shipped one, from the next round opened.
    void useLayout(const std::string& file, const std::string& text) {
        const std::filesystem::path folder = save.path / "layouts";
        std::filesystem::create_directories(folder / "ccb");
        std::ofstream(folder / "ccb" / file) << text;
        engine.files().setSearchPaths({folder.string(), TT_SOURCE_DIR "/Resources"});
    }

    /// Runs the fixed clock for whole frames.
    void wait(float seconds) { clock.advance(seconds); }

    /// Finger 0 goes through `phase` at `at`, through the touch dispatcher, and a frame passes.
    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        if (phase == engine::TouchPhase::Began)
            finger_ = engine::Touch(0, at);
        else
            finger_.moveTo(at);
        engine.touches().dispatch(phase, finger_);
        wait(kFrame);
    }
    /// A finger put down at `at` for a frame and lifted.
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    /// The effects played since the last call (or since the round opened), oldest first.
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> paths;
        for (const auto& call : sounds_.calls()) {
            if (call.op == engine::AudioOp::PlayEffect)
                paths.push_back(call.path);
        }
        sounds_.clear();
        return paths;
    }
    /// How often the effect `path` was played since the round opened or effectsPlayed() was
    /// last called.
    int timesPlayed(const std::string& path) const {
        int times = 0;
        for (const auto& call : sounds_.calls())
            times += call.op == engine::AudioOp::PlayEffect && call.path == path;
        return times;
    }

    /// Taps each of `points` while the round's timeline `running` plays: it plays on, and no tap
    /// starts a sound or another timeline.
    void expectTapsIgnoredDuring(const std::string& running,
                                 std::initializer_list<engine::Vec2> points) {
        EXPECT_EQ(runningTimeline(), running);
        const size_t heard = sounds_.calls().size();
        for (engine::Vec2 point : points)
            tap(point);
        EXPECT_EQ(runningTimeline(), running);
        EXPECT_EQ(sounds_.calls().size(), heard) << "a tap was heard";
    }

    /// The timeline of the round's own layout that runs now ("" for none).
    std::string runningTimeline() const {
        return round_->animationManager()->runningTimelineName();
    }
    /// How many result panels the round shows.
    int resultPanels() const {
        int panels = 0;
        for (const auto& child : round_->getChildren())
            panels += dynamic_cast<const OverMenu*>(child.get()) != nullptr;
        return panels;
    }

    AppDelegate app_;
    RoundClass* round_ = nullptr;
    /// Every audio call since the round opened (or the last effectsPlayed()).
    engine::AudioRecorder sounds_;

  private:
    bool launched_ = false;
    engine::Touch finger_;
};

}  // namespace test_support
