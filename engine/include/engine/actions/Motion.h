// Actions that move, turn and scale a node over time.
//
// Contents
//   - MoveTo, MoveBy: straight moves
//   - RotateTo, RotateBy: turns in degrees, clockwise like Node::setRotation
//   - ScaleTo, ScaleBy: uniform or per-axis scale
//   - JumpTo, JumpBy: hops along a line
//   - BezierTo, BezierBy: cubic curves with two control points
//
// The "By" moves add their offset to wherever the node is each frame, so two of them (or a
// move and a shake) can run on one node at the same time and their offsets add up. The "To"
// moves place the node on their path from where it started, and end exactly on their goal.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

/// Moves the node by an offset; runs alongside other moves of the same node.
class MoveBy : public ActionInterval {
  public:
    static Ref<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) final;
    /// As for any action, with the call to update() bound here: moves are the commonest step.
    void updateAt(double seconds) final;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return true; }

  protected:
    /// Measures the offset from the start position instead of adding to the current one.
    void placeFromStart() { fromStart_ = true; }
    Vec2 delta_;
    Vec2 start_;

  private:
    Vec2 applied_;  // the part of the offset already added to the node
    bool fromStart_ = false;
};

/// Moves the node to a position (the offset is measured when the action starts).
class MoveTo : public MoveBy {
  public:
    static Ref<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {
        placeFromStart();
    }
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    Vec2 end_;
};

/// Turns the node by an angle in degrees (clockwise for positive angles).
class RotateBy : public ActionInterval {
  public:
    static Ref<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : ActionInterval(duration), degrees_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return true; }

  protected:
    float degrees_;
    float start_ = 0;
};

/// Turns the node to an angle the short way round (at most half a turn).
class RotateTo : public RotateBy {
  public:
    static Ref<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : RotateBy(duration, 0), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    float end_;
};

/// Multiplies the node's scale by a factor (per axis).
class ScaleBy : public ActionInterval {
  public:
    static Ref<ScaleBy> create(float duration, float factor);
    static Ref<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY)
        : ActionInterval(duration), factor_{factorX, factorY} {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    /// Scales back by the inverse factors (empty for a factor of 0, which cannot be undone).
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return true; }

  protected:
    Vec2 factor_;
    Vec2 start_;
    Vec2 end_;
};

/// Scales the node to a given scale (per axis).
class ScaleTo : public ScaleBy {
  public:
    static Ref<ScaleTo> create(float duration, float scale);
    static Ref<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY)
        : ScaleBy(duration, 1, 1), endScale_{scaleX, scaleY} {}
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    Vec2 endScale_;
};

/// Moves the node by an offset in `jumps` hops that rise `height` above the line.
class JumpBy : public ActionInterval {
  public:
    static Ref<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return true; }

  protected:
    /// Measures the offset from the start position instead of adding to the current one.
    void placeFromStart() { fromStart_ = true; }
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;

  private:
    Vec2 applied_;
    bool fromStart_ = false;
};

/// Hops the node to a position (the offset is measured when the action starts).
class JumpTo : public JumpBy {
  public:
    static Ref<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {
        placeFromStart();
    }
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    Vec2 end_;
};

/// The two control points and the end point of a cubic curve.
struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

/// Moves the node along a cubic curve whose points are offsets from its start.
class BezierBy : public ActionInterval {
  public:
    static Ref<BezierBy> create(float duration, const BezierPath& path);
    BezierBy(float duration, const BezierPath& path) : ActionInterval(duration), path_(path) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    /// The same curve travelled from its end back to its start.
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return true; }

  protected:
    /// Measures the offset from the start position instead of adding to the current one.
    void placeFromStart() { fromStart_ = true; }
    BezierPath path_;
    Vec2 start_;

  private:
    Vec2 applied_;
    bool fromStart_ = false;
};

/// Moves the node along a cubic curve given in the parent's coordinates.
class BezierTo : public BezierBy {
  public:
    static Ref<BezierTo> create(float duration, const BezierPath& path);
    BezierTo(float duration, const BezierPath& path) : BezierBy(duration, {}), absolute_(path) {
        placeFromStart();
    }
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override { return nullptr; }

  private:
    BezierPath absolute_;
};

}  // namespace engine
