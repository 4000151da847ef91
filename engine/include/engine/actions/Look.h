// Actions that change how a node looks over time: opacity and colour.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Color.h"

namespace engine {

/// Fades the node from its opacity at the start to a given opacity.
class FadeTo : public ActionInterval {
  public:
    static Ref<FadeTo> create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

  protected:
    std::uint8_t start_ = 0;
    std::uint8_t end_;
};

/// Fades the node in from fully clear to fully opaque, whatever its opacity was.
class FadeIn : public FadeTo {
  public:
    static Ref<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    /// A fade-out of the same length.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Fades the node out from fully opaque to fully clear, whatever its opacity was (so that a
/// flash run again flashes again).
class FadeOut : public FadeTo {
  public:
    static Ref<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    /// A fade-in of the same length.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Tints the node from its colour at the start to a given colour.
class TintTo : public ActionInterval {
  public:
    static Ref<TintTo> create(float duration, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue);
    TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    Color3B start_;
    Color3B end_;
};

/// Shifts the node's colour by signed amounts per channel (clamped to 0..255 as it goes).
class TintBy : public ActionInterval {
  public:
    static Ref<TintBy> create(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    TintBy(float duration, int deltaRed, int deltaGreen, int deltaBlue)
        : ActionInterval(duration), delta_{deltaRed, deltaGreen, deltaBlue} {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

  private:
    struct Delta {
        int r, g, b;
    };
    Color3B start_;
    Delta delta_;
};

}  // namespace engine
