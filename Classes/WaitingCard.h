// A screen whose files have not all arrived yet (a page streams them while the player plays)
// opens behind a small card over the running scene: the panel, "Loading…" in the player's
// language and a bar that fills as the files come. It takes every touch while it is up and
// opens the screen by itself once everything is here. On a disk it never shows.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

/// Runs `open` at once when the files of `screen` (a scene class: "Welcom", "Round7") are here,
/// else once they have arrived, with the card up meanwhile. Nothing runs if the scene under the
/// card goes away first.
void openWhenArrived(const std::string& screen, std::function<void()> open);

/// The name of round `index` + 1's screen ("Round7" for index 6).
std::string roundScreen(int index);

class WaitingCard : public engine::Layer {
  public:
    static engine::Ref<WaitingCard> create(const std::string& screen, std::function<void()> open);
    std::string_view typeName() const override { return "WaitingCard"; }

    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(const engine::Touch& touch) override;

    WaitingCard();

  private:
    void showShare(float share);

    std::string screen_;
    std::function<void()> open_;
    engine::Ref<engine::LayerColor> fill_;
    engine::Ref<engine::LabelTTF> text_;
    int shownPercent_ = -1;
};
