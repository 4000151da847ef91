/*
 * Lets one tap go to the first of the fish, the unsunk rivals and the boy's boat that it hits, in
 * that order. Each boat and fish has its own animation manager, so the round makes itself the
 * delegate of a boat it sets going and hears there when the timeline ends. Finished "fail"
 * timelines raise m_sunkCount, which the tap on the boy's boat reads to choose between "win" and
 * "fall".
 */
#include "Round16.h"

#include <string>

#include "MusicManager.h"
#include "TouchSprite.h"

namespace {
void playSound(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}

void runOn(engine::AnimationManager* manager, const std::string& name) {
    if (manager)
        manager->runTimeline(name);
}

void setDelegateOf(engine::AnimationManager* manager, engine::AnimationManagerDelegate* delegate) {
    if (manager)
        manager->setDelegate(delegate);
}
}  // namespace

engine::Ref<Round16> Round16::create() {
    return engine::make<Round16>();
}

engine::Ref<engine::Scene> Round16::scene() {
    NodeClassBindings classes;
    classes.push_back(NodeClassBinding::create("Ship1", Ship1Loader::loader()));
    classes.push_back(NodeClassBinding::create("Ship2", Ship2Loader::loader()));
    classes.push_back(NodeClassBinding::create("Ship3", Ship3Loader::loader()));
    classes.push_back(NodeClassBinding::create("Ship4", Ship4Loader::loader()));
    classes.push_back(NodeClassBinding::create("Fish1", Fish1Loader::loader()));
    classes.push_back(NodeClassBinding::create("Fish2", Fish2Loader::loader()));
    classes.push_back(NodeClassBinding::create("Fish3", Fish3Loader::loader()));
    return buildScene(16, "Round16", std::move(classes));
}

Round16::Round16() : Round({.number = 16, .musicGroup = &MusicManager::playround2_12_10_16}) {
    m_members.add("m_ship1", m_ship1);
    // The rivals are numbered after the boy's boat: m_ships[0] binds to "m_ship2" and m_ships[2]
    // to "m_ship4".
    for (int i = 0; i < kRivalCount; ++i)
        m_members.add("m_ship" + std::to_string(i + 2), m_ships[i]);
    for (int i = 0; i < kFishCount; ++i)
        m_members.add("m_fish" + std::to_string(i + 1), m_fishes[i]);
}

bool Round16::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the round then stays still.
    if (m_roundState != kRoundOpen || !allMembersBound())
        return false;
    for (const auto& fish : m_fishes) {
        if (fish->fish() && TouchSprite::IsTouchSprite(fish->fish(), touch)) {
            runOn(fish->timelines(), "jump");
            playSound("wav/round16/click.mp3");
            return false;
        }
    }
    for (const auto& ship : m_ships) {
        // A sunk boat is passed over, so it cannot be counted twice and a tap on its place can
        // still reach the boats tested after it.
        if (ship->isSunk() || !ship->touchNode() ||
            !TouchSprite::IsTouchSprite(ship->touchNode(), touch))
            continue;
        playSound("wav/round16/destory.mp3");
        ship->setSunk();
        runOn(ship->timelines(), "fail");
        // Brings the end of "fail" to this round; without it m_sunkCount would not rise for this
        // boat.
        setDelegateOf(ship->timelines(), this);
        return false;
    }
    if (m_ship1->ship() && TouchSprite::IsTouchSprite(m_ship1->ship(), touch)) {
        // Counts boats that have finished sinking, not boats tapped: with two down and the third
        // still playing "fail", the count is 2 and the boy's boat capsizes.
        const bool allSunk = m_sunkCount > kRivalCount - 1;
        playSound(allSunk ? "wav/round16/laugh.mp3" : "wav/round16/fall.mp3");
        setRoundState(allSunk ? kRoundWon : kRoundFailed);
        setDelegateOf(m_ship1->timelines(), this);
        runOn(m_ship1->timelines(), allSunk ? "win" : "fall");
    }
    return false;
}

void Round16::completedAnimationSequenceNamed(const std::string& name) {
    // The outcome was already fixed by the tap, so "fall" and "win" both just move on to the
    // result.
    if (name == "fail")
        ++m_sunkCount;
    else if (name == "fall" || name == "win")
        gameOver(0);
}

void Round16::onExit() {
    for (const auto& ship : m_ships) {
        if (!ship)
            continue;
        runOn(ship->timelines(), "fail");
        // Cleared after the last "fail" is started, so its end does not call back into a round
        // that has left the stage.
        setDelegateOf(ship->timelines(), nullptr);
    }
    if (m_ship1)
        setDelegateOf(m_ship1->timelines(), nullptr);
    RoundFrame::onExit();
}
