// Scene transitions: the new scene slides in over a duration while the old one slides out.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

/// Base of the scenes that carry one scene into another; the director swaps in the new scene
/// when it finishes.
class TransitionScene : public Scene {
  public:
    std::string_view typeName() const override { return "TransitionScene"; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               Color4B parentColor) override;

    /// Called by the director when the transition starts: the scene being left, and whether it
    /// is cleaned up (a replace) or stays on the stack (a push).
    void setOutScene(Ref<Scene> out, bool cleanupOut);
    /// Ends the transition: the director replaces it by the incoming scene.
    void finish();

  protected:
    TransitionScene(float duration, Ref<Scene> in);
    /// Starts the movement of the two scenes.
    virtual void startMovement() = 0;

    float duration_;
    Ref<Scene> in_;
    Ref<Scene> out_;
    bool cleanupOut_ = true;
};

/// The new scene slides in from the left (or from the right) edge, pushing the old one out.
class TransitionSlideIn : public TransitionScene {
  public:
    enum class From { Left, Right };
    static Ref<TransitionSlideIn> create(float duration, Ref<Scene> scene, From from);
    std::string_view typeName() const override { return "TransitionSlideIn"; }

  protected:
    TransitionSlideIn(float duration, Ref<Scene> in, From from)
        : TransitionScene(duration, std::move(in)), from_(from) {}
    void startMovement() override;
    void update(float dt) override;

  private:
    void place(float progress);
    From from_;
    double elapsed_ = -1;
};

}  // namespace engine
