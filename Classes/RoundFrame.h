// What all twenty rounds share: how a round is bound, opened, played, ended and left.
//
// Each round class derives from Round<itself> and states only its own part: its members, its
// touch logic, its timelines and its win test. The frame does the rest: the error line for a
// bad member, the opening transition and the "round%d" key when the layout has been read, the
// touch and back-key hookup, the round's music group, the delegate of the round's animation
// manager, the result step with the overlay, and the clean-up when the round goes away.
#pragma once

#include <string>
#include <vector>

#include "LayoutLayer.h"
#include "OverMenu.h"
#include "SceneFactory.h"

class MenuLayer;

/// The round state of rounds 2 to 20.
enum RoundState { kRoundOpen = 0, kRoundFailed = 1, kRoundWon = 2 };

class RoundFrame : public LayoutLayer {
  public:
    std::string_view typeName() const override { return "RoundFrame"; }

    void onLayoutLoaded(engine::Node* node) override;
    void onEnter() override;
    void onExit() override;
    void onBackKey() override;

    /// Removes the opening transition's sprite once the screen is open.
    void callTransition();
    /// The result step: "roundpass%d" on a win (written to the file at once, so that a game
    /// killed right after a win keeps it), then the result overlay at z-order 100; from then on
    /// the in-round menu takes no touches.
    void gameOver(float interval);
    /// The same step under the name rounds 2 and 3 use.
    void GameOver() { gameOver(0); }

    int roundNumber() const { return number_; }
    int roundState() const { return m_roundState; }

    /// The round's animation manager (from its SceneFactory part).
    virtual engine::AnimationManager* roundAnimationManager() const = 0;

  protected:
    explicit RoundFrame(int number);

    /// Whether the round was won when its result step runs (round 1 always wins).
    virtual bool isWon() const { return m_roundState == kRoundWon; }
    /// The round's own work when its layout has been read.
    virtual void onRoundLoaded() {}
    /// Runs a named timeline of the round's own layout.
    void runTimeline(const std::string& name);
    /// Moves the round state on. A round ends once: a failure that has begun never turns into
    /// a win, nor a win into a failure; such a step is logged and refused.
    void setRoundState(RoundState state);
    /// Starts a looping effect that the round stops when it is left (if it has not already).
    unsigned playLoop(const std::string& path);
    /// Stops a loop started by playLoop.
    void stopLoop(unsigned id);

    int m_roundState = kRoundOpen;

  private:
    /// The in-round menu embedded in the round's layout (null when the layout has none).
    MenuLayer* menuLayer() const;

    int number_;
    engine::WeakRef<OverMenu> overlay_;
    /// One result per visit: a second result step would add a second panel.
    bool resultShown_ = false;
    std::vector<unsigned> loops_;
};

/// The steps every round's scene() shares: the layout path, "MenuLayer" and the round's own
/// custom classes, the current level set before the layout is read.
engine::Ref<engine::Scene> buildRoundScene(
    int number, const std::string& className, NodeClassBindings customClasses,
    const std::function<engine::Ref<engine::Scene>(const std::string& path,
                                                   const NodeClassBindings& bindings)>& read);

/// Round N's class derives from Round<RoundN>: the frame plus the factory of its scene.
template <class T>
class Round : public RoundFrame, public SceneFactory<T> {
  public:
    engine::AnimationManager* roundAnimationManager() const override {
        return this->animationManager();
    }

  protected:
    explicit Round(int number) : RoundFrame(number) {}

    /// Builds round N's scene from its layout.
    static engine::Ref<engine::Scene> buildScene(int number, const std::string& className,
                                                 NodeClassBindings customClasses = {}) {
        return buildRoundScene(number, className, std::move(customClasses),
                               [&](const std::string& path, const NodeClassBindings& bindings) {
                                   return SceneFactory<T>::sceneWithCCB(
                                       className, path, LayoutLoader<T>::loader(), bindings);
                               });
    }
};
