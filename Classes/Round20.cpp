/*
 * Answers a tap by testing five touch areas in a fixed order and animating the first one hit. The
 * fan, the boy, the water and the man's leaf run timelines on their own animation managers, while
 * the tooth is shaken by actions built here. Only the leaf changes the round's state; the round's
 * own "ok" timeline then reports back through completedAnimationSequenceNamed, which ends the
 * round.
 */
#include "Round20.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
/// One half of the tooth's shake: how far and how fast it dips.
constexpr float kShakeDistance = 2.5f;
constexpr float kShakeSeconds = 0.06f;
// One dip takes 0.06 s down and 0.06 s up, so eight of them shake the tooth for 0.96 s.
constexpr unsigned kShakeCount = 8;

void playSound(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round20> Round20::create() {
    return engine::make<Round20>();
}

engine::Ref<engine::Scene> Round20::scene() {
    NodeClassBindings classes;
    classes.push_back(NodeClassBinding::create("Water", WaterLoader::loader()));
    classes.push_back(NodeClassBinding::create("Round20Boy", Round20BoyLoader::loader()));
    classes.push_back(NodeClassBinding::create("Round20Man", Round20ManLoader::loader()));
    classes.push_back(NodeClassBinding::create("Round20Fan", Round20FanLoader::loader()));
    return buildScene(20, "Round20", std::move(classes));
}

Round20::Round20() : Round({.number = 20, .musicGroup = &MusicManager::playround1_7_18_20}) {
    m_members.add("m_boy", m_boy);
    m_members.add("m_man", m_man);
    m_members.add("m_water", m_water);
    m_members.add("m_fan", m_fan);
}

bool Round20::readyToPlay() const {
    // allMembersBound() has to come first: the calls after it go through the four pointers and are
    // reached only when it holds.
    return allMembersBound() && m_boy->hasItsMembers() && m_man->hasItsMembers() &&
           m_water->hasItsMembers() && m_fan->hasItsMembers();
}

bool Round20::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the round then stays still.
    if (m_roundState != kRoundOpen || !readyToPlay())
        return false;
    // Where touch areas overlap, the earlier test wins; the leaf comes last, so a point on both
    // tooth and leaf makes the man laugh.
    if (TouchSprite::IsTouchSprite(m_fan->fanSprite(), touch)) {
        playSound("wav/round20/fengshan.mp3");
        playCCBAction(m_fan.get(), "rotate");
    } else if (TouchSprite::IsTouchSprite(m_man->touchTooth(), touch)) {
        playSound("wav/round20/laugh.mp3");
        doLaugh();
    } else if (TouchSprite::IsTouchSprite(m_boy->boySprite(), touch)) {
        playSound("wav/round20/tu.mp3");
        playCCBAction(m_boy.get(), "spray");
    } else if (TouchSprite::IsTouchSprite(m_water->touchNode(), touch)) {
        playSound("wav/round20/water.mp3");
        playCCBAction(m_water.get(), "water");
    } else if (TouchSprite::IsTouchSprite(m_man->touchLeaf(), touch)) {
        playSound("wav/round20/ok.mp3");
        // The state changes before the animations start, so taps made while they play are turned
        // away by the check at the top.
        setRoundState(kRoundWon);
        playCCBAction(m_man.get(), "win");
        runTimeline("ok");
    }
    return false;
}

void Round20::playCCBAction(engine::Node* node, const std::string& name) {
    // The cast gives null for a missing user object as well as for one of another type; either way
    // nothing is played.
    if (auto* manager = dynamic_cast<engine::AnimationManager*>(node->getUserObject()))
        manager->runTimeline(name);
}

void Round20::doLaugh() {
    engine::Sprite* tooth = m_man->toothSprite();
    if (tooth->numberOfRunningActions() > 0)
        return;
    auto shake =
        engine::Sequence::create(engine::MoveBy::create(kShakeSeconds, {0, -kShakeDistance}),
                                 engine::MoveBy::create(kShakeSeconds, {0, kShakeDistance}));
    tooth->runAction(engine::Repeat::create(shake, kShakeCount));
}

void Round20::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "ok") {
        setRoundState(kRoundWon);
        gameOver(0);
    }
}
