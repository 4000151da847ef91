/*
 * Takes the stick through m_stickStep from lying to delivered, while a direct touch on the boy
 * loses the round. Touch-down frees the stick or trips the boy, and dragging the freed stick over
 * the fire and then onto the boy wins. The stick and the boy have their own animation managers,
 * whose ends come back here because the round is their delegate between onEnter and onExit. The
 * end of "open" makes the stick draggable, and "win" or "dead" leads to the result.
 */
#include "Round19.h"

#include "MusicManager.h"
#include "TouchSprite.h"

namespace {
void playSound(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round19> Round19::create() {
    return engine::make<Round19>();
}

engine::Ref<engine::Scene> Round19::scene() {
    NodeClassBindings classes;
    classes.push_back(NodeClassBinding::create("Stick", StickLoader::loader()));
    classes.push_back(NodeClassBinding::create("RunBoy", RunBoyLoader::loader()));
    return buildScene(19, "Round19", std::move(classes));
}

Round19::Round19() : Round({.number = 19, .musicGroup = &MusicManager::playround4_9_15_19}) {
    m_members.add("m_stick", m_stick);
    m_members.add("m_runBoy", m_runBoy);
    m_members.add("m_fire", m_fire);
}

void Round19::onEnter() {
    RoundFrame::onEnter();
    // The layout may have left a member unbound, and a sub-layout may have no manager, so both are
    // tested before use.
    if (m_stick) {
        if (auto* manager = m_stick->stickAnimationManager())
            manager->setDelegate(this);
    }
    if (m_runBoy) {
        if (auto* manager = m_runBoy->boyAnimationManager())
            manager->setDelegate(this);
    }
}

void Round19::onExit() {
    RoundFrame::onExit();
    if (m_stick) {
        // The managers belong to the sub-layouts, so they must not keep calling a round that has
        // left the stage.
        if (auto* manager = m_stick->stickAnimationManager())
            manager->setDelegate(nullptr);
    }
    if (m_runBoy) {
        if (auto* manager = m_runBoy->boyAnimationManager())
            manager->setDelegate(nullptr);
    }
}

bool Round19::membersReady() const {
    // The order matters: allMembersBound() comes first, so m_stick and m_runBoy are not null when
    // the calls after it go through them.
    return allMembersBound() && m_stick->lyingStick() && m_stick->freeStick() &&
           m_runBoy->touchNode();
}

void Round19::runStickTimeline(const std::string& name) {
    // Goes through m_stick without a test, so callers check membersReady() first; runBoyTimeline
    // has the same need.
    if (auto* manager = m_stick->stickAnimationManager())
        manager->runTimeline(name);
}

void Round19::runBoyTimeline(const std::string& name) {
    if (auto* manager = m_runBoy->boyAnimationManager())
        manager->runTimeline(name);
}

bool Round19::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the round then stays still.
    if (m_roundState != kRoundOpen || !membersReady())
        return false;
    // Tested before the stick, so putting a finger down on the boy loses even when the stick is
    // already burning. Only a drag that reaches him can win.
    if (TouchSprite::IsTouchSprite(m_runBoy->touchNode(), touch)) {
        setRoundState(kRoundFailed);
        // The boy trips where he is: his lap freezes and starts no more.
        if (auto* manager = roundAnimationManager())
            manager->stop();
        runBoyTimeline("dead");
        playSound("wav/round19/dead.mp3");
    } else if (m_stickStep == kLying && TouchSprite::IsTouchSprite(m_stick->lyingStick(), touch)) {
        // While "open" runs the step is neither kLying nor kFree: another tap does not restart it,
        // and the touch is not claimed for dragging.
        m_stickStep = kFreeing;
        runStickTimeline("open");
        playSound("wav/round19/click.mp3");
    }
    if (m_stickStep == kFree || m_stickStep == kBurning) {
        // Also reached after the losing tap on the boy, so a free stick can still be dragged while
        // "dead" plays.
        reorderChild(m_stick.get(), kHeldStickZOrder);
        return true;
    }
    return false;
}

void Round19::onTouchMoved(const engine::Touch& touch) {
    if (!membersReady())
        return;
    m_stick->freeStick()->setPosition(touch.getLocation());
    // Once the round has its outcome the stick only follows the finger: a lost round is not
    // won by carrying the stick on, nor a won one won twice.
    if (m_roundState != kRoundOpen)
        return;
    // One move event advances at most one step: a stick lit here can reach the boy at the next
    // move at the earliest, even where the fire and the boy overlap.
    if (m_stickStep == kFree && TouchSprite::IsTouchSprite(m_fire.get(), touch)) {
        m_stickStep = kBurning;
        runStickTimeline("fire");
        playSound("wav/round19/burn.mp3");
    } else if (m_stickStep == kBurning &&
               TouchSprite::IsTouchSprite(m_runBoy->touchNode(), touch)) {
        // Closes the round at contact, so later moves stop at the test above and "win" starts
        // once.
        setRoundState(kRoundWon);
        m_stickStep = kDelivered;
        runBoyTimeline("win");
        playSound("wav/round19/win.mp3");
    }
}

void Round19::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "open") {
        m_stickStep = kFree;
    } else if (name == "win") {
        setRoundState(kRoundWon);
        gameOver(0);
    } else if (name == "dead") {
        // The state was set to failed by the touch, so only the result step is left.
        gameOver(0);
    }
}
