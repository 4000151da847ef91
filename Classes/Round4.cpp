/*
 * Turns taps into a win by count or a loss by one touch on the enemy. Either decision sets the
 * round's state at once, then makes the round the delegate of the deciding figure's timelines, so
 * that completedAnimationSequenceNamed ends the round when the move is over. After a win, two
 * one-second timers run in turn: enemyAfraid brings the ambulance and callAmbulance hides the boy.
 */
#include "Round4.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/layout/AnimationManager.h"

namespace {
/// The animation manager that the layout reader attached to a sub-layout's root.
engine::AnimationManager* timelinesOf(const engine::Node* node) {
    return node ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

void runTimelineOf(const engine::Node* node, const std::string& name) {
    if (auto* manager = timelinesOf(node))
        manager->runTimeline(name);
}
}  // namespace

engine::Ref<Round4> Round4::create() {
    return engine::make<Round4>();
}

engine::Ref<engine::Scene> Round4::scene() {
    return buildScene(4, "Round4",
                      {NodeClassBinding::create("Round4Enemy", Round4EnemyLoader::loader()),
                       NodeClassBinding::create("Round4Boy", Round4BoyLoader::loader())});
}

// The round listens to the enemy's and the boy's timelines only while their outcome matters,
// never to its own layout's.
Round4::Round4()
    : Round({.number = 4,
             .musicGroup = &MusicManager::playround4_9_15_19,
             .musicBeforeEntry = true,
             .delegateOnStage = false}) {
    m_members.add("m_enemy", m_enemy);
    m_members.add("m_boy", m_boy);
    m_members.add("m_ambulance", m_ambulance);
    // callAmbulance can come from this timeline callback as well as from the timer in enemyAfraid;
    // a second call changes nothing, as the boy is already hidden.
    addTimelineCallback("callAmbulance", [this] { callAmbulance(0); });
}

void Round4::onRoundLoaded() {
    if (m_ambulance)
        m_ambulance->setVisible(false);
}

bool Round4::onTouchBegan(const engine::Touch& touch) {
    // A layout without its figures has been logged already; the fight then stays still.
    if (m_roundState != kRoundOpen || !m_boy || !m_enemy)
        return false;
    // The boy is tested before the enemy, so a point where they overlap counts as an attack.
    if (TouchSprite::IsTouchSprite(m_boy->body(), touch) ||
        TouchSprite::IsTouchSprite(m_boy->head(), touch)) {
        doAttack();
    } else if (m_enemy->isTouched(touch.getLocation())) {
        killBoy();
    }
    return true;
}

void Round4::doAttack() {
    MusicManager::getInstance()->playEffect("wav/round4/click.mp3", false);
    runTimelineOf(m_boy.get(), "attack");
    // Ten taps only play the attack; the eleventh raises the count to 11 and wins.
    if (++attackCount_ >= kWinningAttack)
        Win();
}

void Round4::Win() {
    MusicManager::getInstance()->playEffect("wav/round4/ok.mp3", false);
    setRoundState(kRoundWon);
    if (auto* figure = m_boy->figure())
        figure->setVisible(false);
    if (auto* pose = m_boy->winningPose())
        pose->setVisible(true);
    runTimelineOf(m_boy.get(), "win");
    // The boy's ordinary blows are also called "attack", the name that
    // completedAnimationSequenceNamed takes for the enemy's strike, so the round listens to him
    // only from the win on.
    if (auto* manager = timelinesOf(m_boy.get()))
        manager->setDelegate(this);
    schedule(
        "enemyAfraid", [this](float dt) { enemyAfraid(dt); }, 1.0f);
}

void Round4::enemyAfraid(float) {
    // Unscheduling on the first tick turns the repeating timer into a single delay.
    unschedule("enemyAfraid");
    runTimelineOf(m_enemy.get(), "afraid");
    runTimelineOf(m_ambulance.get(), "move");
    if (m_ambulance)
        m_ambulance->setVisible(true);
    schedule(
        "callAmbulance", [this](float dt) { callAmbulance(dt); }, 1.0f);
}

void Round4::callAmbulance(float) {
    unschedule("callAmbulance");
    if (m_boy)
        m_boy->setVisible(false);
}

void Round4::killBoy() {
    MusicManager::getInstance()->playEffect("wav/round4/dead.mp3", false);
    setRoundState(kRoundFailed);
    runTimelineOf(m_enemy.get(), "attack");
    if (auto* manager = timelinesOf(m_enemy.get()))
        manager->setDelegate(this);
    // The boy's fall is not listened to; the end of the enemy's "attack" decides when the round is
    // over.
    runTimelineOf(m_boy.get(), "dead");
}

void Round4::completedAnimationSequenceNamed(const std::string& name) {
    if (auto* manager = timelinesOf(m_enemy.get()))
        manager->setDelegate(nullptr);
    if (name == "attack") {
        gameOver(0);  // lost
    } else if (name == "win") {
        gameOver(0);  // won
        if (auto* manager = timelinesOf(m_boy.get()))
            manager->setDelegate(nullptr);
    }
}
