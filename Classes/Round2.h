// Round 2, the shooting range: a tap on the shooter or the target fires three shots that miss
// the centre; dragging the target right first brings it up the rail and close enough, and the
// shots fired after that land in the bullseye.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round2 : public Round<Round2> {
  public:
    static engine::Ref<Round2> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round2"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    /// A cancelled finger only ends the drag; it fires nothing.
    void onTouchCancelled(const engine::Touch& touch) override;

    /// Fires the three shots; they hit the centre when `win` is set.
    void doShoot(bool win);
    /// One shot lands: shows a hidden hole of the hitting or the missing group.
    void shootCallBack();

    Round2();

    /// The slope of the target's path while it is dragged.
    static constexpr float g_k = 0.17279243f;
    /// Where the holes sit, as fractions of the target's size from its lower-left corner.
    static constexpr engine::Vec2 kHolePlaces[6] = {{0.35f, 0.4f},   {0.37f, 0.75f},
                                                    {0.8f, 0.3f},    {0.571f, 0.515f},
                                                    {0.569f, 0.51f}, {0.567f, 0.505f}};

  protected:
    void onRoundLoaded() override;

  private:
    /// Whether all three holes of the group starting at `first` are shown.
    bool groupShown(int first) const;

    engine::Ref<engine::Sprite> m_spDanKong[6];
    engine::Ref<engine::Sprite> m_spTarget;
    engine::Ref<engine::Sprite> m_spPeople;

    bool dragging_ = false;
    bool closeEnough_ = false;
    engine::Vec2 lastTouch_;
    engine::Vec2 start_;
    float limit_ = 0;
};

using Round2Loader = LayoutLoader<Round2>;
