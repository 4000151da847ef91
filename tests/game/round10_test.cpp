// Round 10 from the inside: what a play script cannot see, the sounds that must not play and the
// steps that must not happen once the crowd is bouncing or the boy has gone.
#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "Round10.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace {
// Points of the shipped layout: the case, the boy's body, the crowd away from the rail.
constexpr engine::Vec2 kCase{72, 110};
constexpr engine::Vec2 kBoy{260, 258};
constexpr engine::Vec2 kCrowd{700, 300};
}  // namespace

class Round10Test : public GameTest {
  protected:
    Round10Test() {
        engine.audio().setObserver(&sounds);
        engine.director().pushScene(Round10::scene());
        clock.advance(0.5);
        round = dynamic_cast<Round10*>(
            engine.director().getRunningScene()->getChildren().front().get());
        sounds.clear();
    }
    ~Round10Test() override { engine.audio().setObserver(nullptr); }

    void tap(engine::Vec2 point) {
        const engine::Touch touch(0, point);
        engine.touches().dispatch(engine::TouchPhase::Began, touch);
        clock.step();
        engine.touches().dispatch(engine::TouchPhase::Ended, touch);
        clock.step();
    }
    int timesPlayed(const std::string& path) const {
        const auto& calls = sounds.calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.op == engine::AudioOp::PlayEffect && call.path == path;
        }));
    }
    std::string runningTimeline() const { return round->animationManager()->runningTimelineName(); }

    /// After the round has ended, taps on everything start no sound and no other timeline.
    void expectDeafUntilTheEnd(const std::string& ending) {
        EXPECT_EQ(runningTimeline(), ending);
        sounds.clear();
        for (engine::Vec2 point : {kBoy, kCase, kCrowd})
            tap(point);
        EXPECT_EQ(runningTimeline(), ending);
        EXPECT_TRUE(sounds.calls().empty());
    }

    engine::AudioRecorder sounds;
    Round10* round = nullptr;
};

TEST_F(Round10Test, ACrowdStillBouncingTakesNoTapAndEndsWhereItStarted) {
    ASSERT_TRUE(round);
    const engine::Node* crowd = nullptr;
    for (const auto& child : round->getChildren()) {
        if (child->getName() == "m_spBack3")
            crowd = child.get();
    }
    ASSERT_TRUE(crowd);
    const engine::Vec2 home = crowd->getPosition();
    tap(kCrowd);
    tap(kCrowd);
    clock.advance(0.1);
    tap(kCrowd);
    EXPECT_EQ(timesPlayed("wav/round10/guzhang.mp3"), 1);
    clock.advance(0.5);
    EXPECT_EQ(crowd->getPosition(), home);
    tap(kCrowd);  // the bounce is over: the next tap claps again
    EXPECT_EQ(timesPlayed("wav/round10/guzhang.mp3"), 2);
}

TEST_F(Round10Test, NothingAnswersAfterTheJump) {
    ASSERT_TRUE(round);
    tap(kBoy);
    expectDeafUntilTheEnd("fail");
}

TEST_F(Round10Test, NothingAnswersAfterTheFlight) {
    ASSERT_TRUE(round);
    tap(kCase);
    clock.advance(1.3);
    tap(kCase);
    clock.advance(1.3);
    tap(kBoy);
    expectDeafUntilTheEnd("win2");
}
