// Round 12, the counting board: the boy faces a scruffy old man in a shooting yard. Firing at
// the target, or just pulling the trigger, backfires. The trick: tap the counting board to
// start the count, then tap the old man's tooth, and the boy shoots it clean out of his mouth.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round12 : public Round<Round12> {
  public:
    static engine::Ref<Round12> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round12"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Starts the count on the board; from now on the tooth can be shot.
    void doCounter();
    /// A tap on the tooth: the old man laughs before the count, the boy shoots after it.
    void doLaugh();
    /// The shot: `win` knocks the tooth out, otherwise the pistol backfires.
    void doShot(bool win);

    Round12();

  private:
    engine::Ref<engine::Sprite> m_spBoyHand;
    engine::Ref<engine::Sprite> m_spManHead;
    engine::Ref<engine::Sprite> m_spTooth;
    engine::Ref<engine::Node> m_target;
    engine::Ref<engine::Node> m_board;

    /// Set once the count has started; it is never cleared.
    bool m_counting = false;
};

using Round12Loader = LayoutLoader<Round12>;
