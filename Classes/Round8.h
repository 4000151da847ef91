// Round 8, the plate: a parcel and a plate on a garden table. Touching the plate first breaks
// it. The trick: tap the parcel open, press the plate (everything freezes) and drag it off the
// left edge of the screen, tap the parcel again to bring the plate back, then throw it.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Round8 : public Round<Round8> {
  public:
    static engine::Ref<Round8> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round8"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Opens the parcel: the plate can be dragged from now on.
    void doOpen();
    /// Freezes every running timeline while the plate is held.
    void doMoving();
    /// One drag step of the plate towards `point` (world space).
    void movePlate(engine::Vec2 point);
    /// The plate has left the screen: it vanishes.
    void moveOver();
    /// The parcel gives the plate back.
    void doChange();
    /// The boy throws the plate: the round is won.
    void doThrow();

    Round8();

  protected:
    void onRoundLoaded() override;

  private:
    /// Breaks the plate: the failure sequence, which ends in the result step.
    void failPlate();

    engine::Ref<engine::Layer> m_touchRect;
    engine::Ref<engine::Sprite> m_spPanzi;
    engine::Ref<engine::Sprite> m_spYachi;
    engine::Ref<engine::Sprite> m_spEye1;
    engine::Ref<engine::Sprite> m_spEye2;

    /// 0 closed, 1 opened (the plate can be dragged), 2 plate gone off the screen, 3 plate back.
    int m_plateStep = 0;
    /// The touch location at the previous drag step, in world space.
    engine::Vec2 m_lastDrag;
};

using Round8Loader = LayoutLoader<Round8>;
