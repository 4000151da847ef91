// Round 13 from the inside: what a play script cannot see, the sounds that must not play twice,
// the bobbing that must not stack, the barrier's drawing order and the taps ignored once the boy
// is walking.
#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "Round13.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace {
// Points of the shipped layout: the flag's cloth, the host's glasses, the boy, the barrier.
constexpr engine::Vec2 kFlag{80, 290};
constexpr engine::Vec2 kGlasses{890, 392};
constexpr engine::Vec2 kBoy{200, 258};
constexpr engine::Vec2 kBarrier{460, 230};
}  // namespace

// Drives the round through real touches at fixed layout points and watches it through the recorded
// sounds, the running timeline and the named child nodes. Each test gets a freshly built round.
class Round13Test : public GameTest {
  protected:
    Round13Test() {
        // The recorder is attached before the round is built, and whatever sounds during the
        // opening half second is cleared afterwards, so the tests count only what their own taps
        // cause.
        engine.audio().setObserver(&sounds);
        engine.director().pushScene(Round13::scene());
        clock.advance(0.5);
        // The cast gives null if the scene's first child is another class; each test asserts on
        // round before using it.
        round = dynamic_cast<Round13*>(
            engine.director().getRunningScene()->getChildren().front().get());
        sounds.clear();
    }
    // The recorder is a member of this class and is destroyed before the base fixture, so the
    // audio engine must let go of it here.
    ~Round13Test() override { engine.audio().setObserver(nullptr); }

    // Press and release each get a frame of their own, so a tap moves the clock on by two steps.
    void tap(engine::Vec2 point) {
        const engine::Touch touch(0, point);
        engine.touches().dispatch(engine::TouchPhase::Began, touch);
        clock.step();
        engine.touches().dispatch(engine::TouchPhase::Ended, touch);
        clock.step();
    }
    // Counts effect starts with exactly this path; music and stop calls are left out.
    int timesPlayed(const std::string& path) const {
        const auto& calls = sounds.calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.op == engine::AudioOp::PlayEffect && call.path == path;
        }));
    }
    std::string runningTimeline() const { return round->animationManager()->runningTimelineName(); }
    // Looks at the round's direct children only, and returns null for a name that is nested deeper
    // or absent.
    engine::Node* child(const std::string& name) const {
        for (const auto& node : round->getChildren()) {
            if (node->getName() == name)
                return node.get();
        }
        return nullptr;
    }

    /// While the walk runs, taps on everything start no sound and no other timeline.
    void expectDeafDuring(const std::string& walk) {
        // The walk must already be running when this is called. Half a second plus four taps of
        // two frames have to fit inside it, or the second check would see a timeline that has
        // simply ended.
        EXPECT_EQ(runningTimeline(), walk);
        sounds.clear();
        clock.advance(0.5);
        for (engine::Vec2 point : {kBoy, kBarrier, kFlag, kGlasses})
            tap(point);
        EXPECT_EQ(runningTimeline(), walk);
        EXPECT_TRUE(sounds.calls().empty());
    }

    engine::AudioRecorder sounds;
    Round13* round = nullptr;
};

TEST_F(Round13Test, TheFlagUnfurlsOnceInPlaceAndBobsWithOneAction) {
    ASSERT_TRUE(round);
    auto* flag = dynamic_cast<engine::Sprite*>(child("m_spFlag"));
    ASSERT_TRUE(flag);
    // Place and size are noted before the tap, because unfurling swaps the picture and must change
    // neither.
    const engine::Vec2 home = flag->getPosition();
    const engine::Size size = flag->getContentSize();
    tap(kFlag);
    clock.advance(0.3);
    tap(kFlag);
    EXPECT_EQ(timesPlayed("wav/round13/limbo.mp3"), 1);
    // A second bob started by the second tap would show up here as two running actions.
    EXPECT_EQ(flag->numberOfRunningActions(), 1u);
    EXPECT_EQ(flag->displayFrame()->getName(), "image/round13/flag2.png");
    EXPECT_EQ(flag->getContentSize().width, size.width);
    EXPECT_EQ(flag->getContentSize().height, size.height);
    // The bob never leaves the 5 units above its place.
    for (int frame = 0; frame < 20; ++frame) {
        clock.step();
        EXPECT_EQ(flag->getPosition().x, home.x);
        EXPECT_GE(flag->getPosition().y, home.y - 0.01f);
        EXPECT_LE(flag->getPosition().y, home.y + 5.01f);
    }
}

TEST_F(Round13Test, TheGlassesTakeNoTapBeforeTheFlagAndOneAfterIt) {
    ASSERT_TRUE(round);
    tap(kGlasses);
    EXPECT_TRUE(sounds.calls().empty());
    // An empty name means that no timeline is running, so the early tap was ignored altogether.
    EXPECT_EQ(runningTimeline(), "");
    tap(kFlag);
    tap(kGlasses);
    EXPECT_EQ(runningTimeline(), "glasses");
    // The wait outlasts the glasses timeline. The next tap must then neither repeat the sound nor
    // start the timeline again.
    clock.advance(1.3);
    tap(kGlasses);
    EXPECT_EQ(timesPlayed("wav/round13/yeah.mp3"), 1);
    EXPECT_EQ(runningTimeline(), "");
}

TEST_F(Round13Test, TheWalkBringsTheBarrierInFrontOfTheBoy) {
    ASSERT_TRUE(round);
    engine::Node* barrier = child("m_spBarrier");
    engine::Node* boy = child("m_boyNode");
    ASSERT_TRUE(barrier && boy);
    // The barrier has to begin behind the boy, otherwise the order found after the walk would
    // prove nothing.
    ASSERT_LT(barrier->getZOrder(), boy->getZOrder());
    tap(kBarrier);
    clock.advance(1.0);
    EXPECT_EQ(barrier->getZOrder(), boy->getZOrder() + 1);
    // The barrier is only reordered; it stays a child of the round.
    EXPECT_EQ(barrier->getParent(), round);
}

TEST_F(Round13Test, NothingAnswersDuringTheFall) {
    ASSERT_TRUE(round);
    tap(kBoy);
    expectDeafDuring("walkfail");
}

TEST_F(Round13Test, NothingAnswersDuringTheLimbo) {
    ASSERT_TRUE(round);
    // With the flag and the glasses done first, tapping the boy starts walkwin; without them, as
    // in the test above, it starts walkfail.
    tap(kFlag);
    tap(kGlasses);
    clock.advance(1.3);
    tap(kBoy);
    expectDeafDuring("walkwin");
}
