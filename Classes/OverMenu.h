// The panel that ends every round: one second after the round's result step it plays the
// jingle and spins in "Level Completed!" with a next button and a star, or "Level Failed!"
// with a restart button.
#pragma once

#include "FirstChoice.h"
#include "engine/scene/Layer.h"

class OverMenu : public engine::Layer {
  public:
    /// A new overlay for round `level` with its result: the round it goes on from.
    static engine::Ref<OverMenu> create(int level, bool won);
    std::string_view typeName() const override { return "OverMenu"; }

    void onEnter() override;
    /// Builds and shows the panel (scheduled once, 1.0 s after entering the stage).
    void start(float interval);
    void menuNext();
    void menuRestart();
    /// Replaces the round (the end of the closing transition), once the next screen's files
    /// are here.
    void callBack();
    /// False once a button has started the way out: the round's back key waits too.
    bool isChoiceOpen() const { return choice_.isOpen(); }

    /// The z-order of the backdrop in the round layer: what lies at it or below is dimmed.
    static constexpr int kBackdropZOrder = 10;

    /// Counts results for the advertising cadence (an interstitial on every third).
    static inline int m_adCount = 0;

  private:
    void openNext();

    bool won_ = false;
    int level_ = 1;
    /// The round the button goes to (level_ again, or the next; past the last, the finale).
    int next_ = 1;
    FirstChoice choice_;
};
