/*
 * Drives the skater through m_speedStep, with separate timelines for the gauge, the round and the
 * boy at each step. The accelerator raises the step until the third tap fails the round, while a
 * tap on the boy at step 2 plays his "jump". The round is the delegate of the boy's manager while
 * on stage, so the end of "jump" starts the round's own "win" and the end of "high" closes a lost
 * round. One looping skating sound runs alongside, tracked by g_effectID.
 */
#include "Round17.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/layout/AnimationManager.h"

// Holds one id only, so a running loop has to be stopped before loopSkating overwrites it.
int g_effectID = 0;

namespace {
constexpr float kWinSoundDelay = 2.5f;
const engine::Vec2 kHop{170, 170};

/// The animation manager that the layout reader attached to a sub-layout's root.
engine::AnimationManager* timelinesOf(const engine::Node* node) {
    // Gives null for a missing node, for a node without a user object and for a user object of
    // another type, so callers need a single test.
    return node ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

void runTimelineOf(const engine::Node* node, const std::string& name) {
    if (auto* manager = timelinesOf(node))
        manager->runTimeline(name);
}

void playOnce(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}

}  // namespace

engine::Ref<Timer> Timer::create() {
    return engine::make<Timer>();
}

Timer::Timer() : LayoutLayer("jni/../../Classes/Round17") {
    // The round drops the unused textures when it goes; the gauge goes with it.
    setPurgesTexturesWhenDestroyed(false);
}

engine::Ref<Round17> Round17::create() {
    return engine::make<Round17>();
}

engine::Ref<engine::Scene> Round17::scene() {
    return buildScene(17, "Round17",
                      {NodeClassBinding::create("SkatingBoy", SkatingBoyLoader::loader()),
                       NodeClassBinding::create("Timer", TimerLoader::loader())});
}

Round17::Round17() : Round({.number = 17, .musicGroup = &MusicManager::playround3_6_13_17}) {
    m_members.add("m_skatingBoy", m_skatingBoy);
    m_members.add("m_timer", m_timer);
    m_members.add("m_touchNode", m_touchNode);
    addTimelineCallback("callBack", [this] { callBack(); });
}

engine::AnimationManager* Round17::boyTimelines() const {
    return timelinesOf(m_skatingBoy.get());
}

void Round17::onEnter() {
    RoundFrame::onEnter();
    // The boy's layout has its own manager; without this the ends of "jump" and "high" would not
    // reach the round.
    if (auto* boy = boyTimelines())
        boy->setDelegate(this);
}

void Round17::onExit() {
    if (auto* boy = boyTimelines())
        boy->setDelegate(nullptr);
    RoundFrame::onExit();
}

bool Round17::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen) {
        // Step 3 is reached only through the crash, so hops need a crashed boy and last until
        // callBack() sets the lock.
        if (m_speedStep == 3 && !m_jumpLocked)
            doJump();
        return false;
    }
    if (TouchSprite::IsTouchSprite(m_touchNode.get(), touch)) {
        speedUp();
    } else if (m_speedStep == 2 && m_skatingBoy &&
               TouchSprite::IsTouchSprite(m_skatingBoy->body(), touch)) {
        playOnce("wav/round17/jump.mp3");
        // The tap itself decides nothing: the round stays open, and "win" starts only when this
        // timeline ends.
        runTimelineOf(m_skatingBoy.get(), "jump");
    }
    return false;
}

void Round17::speedUp() {
    playOnce("wav/round17/click.mp3");
    // Three taps go 0 to 1 to 2 to 3; the first two swap the sound loop, the third ends the round.
    // The step is raised before the timelines run.
    switch (m_speedStep) {
        case 0:
            loopSkating("wav/round17/skate1.mp3");
            m_speedStep = 1;
            runSpeedTimelines("lowspeedTimer", "lowspeed", "start");
            break;
        case 1:
            stopLoop(static_cast<unsigned>(g_effectID));
            loopSkating("wav/round17/skate2.mp3");
            m_speedStep = 2;
            runSpeedTimelines("midspeedTimer", "midspeed", "mid");
            break;
        case 2:
            // A jump may already have scheduled the win sound; it must not play over the crash.
            unschedule("playMusic");
            stopLoop(static_cast<unsigned>(g_effectID));
            playOnce("wav/round17/dead.mp3");
            setRoundState(kRoundFailed);
            m_speedStep = 3;
            runSpeedTimelines("highspeedTimer", "highspeed", "high");
            break;
        default:
            break;
    }
}

void Round17::runSpeedTimelines(const std::string& gauge, const std::string& round,
                                const std::string& boy) {
    // A missing gauge or boy is skipped, and the other timelines still run.
    runTimelineOf(m_timer.get(), gauge);
    runTimeline(round);
    runTimelineOf(m_skatingBoy.get(), boy);
}

void Round17::callBack() {
    m_jumpLocked = true;
}

void Round17::doJump() {
    engine::Node* root = m_skatingBoy ? m_skatingBoy->rootNode() : nullptr;
    if (!root)
        return;
    playOnce("wav/round17/jump.mp3");
    // The two moves cancel out: 170 right and up in 0.1 s, then the same way back. The full turn
    // is a separate action beside them and takes 0.3 s, so it outlasts the hop by 0.1 s.
    root->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.1f, kHop), engine::MoveBy::create(0.1f, -kHop)}));
    root->runAction(engine::RotateBy::create(0.3f, 360));
}

void Round17::loopSkating(const char* path) {
    g_effectID = static_cast<int>(playLoop(path));
}

void Round17::playMusic(float) {
    // The skating loop keeps sounding through the jump and the start of "win", until this call 2.5
    // s after the landing.
    stopLoop(static_cast<unsigned>(g_effectID));
    // Removes the timer on its first call, so the win sound is played once per landing.
    unschedule("playMusic");
    playOnce("wav/round17/win.mp3");
}

void Round17::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "win") {
        setRoundState(kRoundWon);
        gameOver(0);
    } else if (name == "jump") {
        // A jump that lands after the round has ended (tapped in the last part of "win", or
        // before the crash) starts no second "win".
        if (m_roundState != kRoundOpen)
            return;
        // Drops a timer left by an earlier jump, so the 2.5 s count from the latest landing.
        unschedule("playMusic");
        schedule(
            "playMusic", [this](float dt) { playMusic(dt); }, kWinSoundDelay);
        runTimeline("win");
    } else if (name == "high") {
        gameOver(0);  // lost: the crash set the round state to 1
    } else if (name == "Default Timeline") {
        engine::logDebug("default");
    }
}
