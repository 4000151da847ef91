/*
 * Runs a scene change as a scene of its own that holds the outgoing and the incoming scene, draws
 * both and slides them sideways. onEnter turns touch and back-key dispatch off and starts the
 * movement; update then places both scenes by elapsed time, and its last step calls finish, which
 * has the director replace the transition with the incoming scene. onExit turns dispatch on again
 * and puts both scenes back at the origin, so input stays off until it has run.
 */
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

TransitionScene::TransitionScene(float duration, Ref<Scene> in)
    : duration_(std::max(duration, 0.0f)), in_(std::move(in)) {}

void TransitionScene::setOutScene(Ref<Scene> out, bool cleanupOut) {
    out_ = std::move(out);
    cleanupOut_ = cleanupOut;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Engine::get().touches().setDispatchEvents(false);
    Engine::get().backKey().setDispatchEvents(false);
    if (out_)
        out_->onExitTransitionDidStart();
    in_->onEnter();
    startMovement();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Engine::get().touches().setDispatchEvents(true);
    Engine::get().backKey().setDispatchEvents(true);
    in_->setPosition(0, 0);
    if (out_) {
        out_->setPosition(0, 0);
        out_->onExit();
    }
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_ && cleanupOut_)
        out_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform,
                            Color4B parentColor) {
    if (out_)
        out_->visit(renderer, parentTransform, parentColor);
    in_->visit(renderer, parentTransform, parentColor);
}

void TransitionScene::finish() {
    Engine::get().director().replaceScene(in_);
}

Ref<TransitionSlideIn> TransitionSlideIn::create(float duration, Ref<Scene> scene, From from) {
    return Ref<TransitionSlideIn>(new TransitionSlideIn(duration, std::move(scene), from));
}

void TransitionSlideIn::startMovement() {
    elapsed_ = -1;  // the first frame counts as time 0, like actions
    place(0);
    scheduleUpdate();
}

void TransitionSlideIn::place(float progress) {
    const float width = Engine::get().director().getWinSize().width;
    // With a width of 400 and From::Left, a progress of 0.25 puts the incoming scene at -300 and
    // the outgoing one at 100, so their edges stay joined.
    const float sign = from_ == From::Left ? -1.0f : 1.0f;
    in_->setPosition(sign * width * (1 - progress), 0);
    if (out_)
        out_->setPosition(-sign * width * progress, 0);
}

void TransitionSlideIn::update(float dt) {
    elapsed_ = elapsed_ < 0 ? 0 : elapsed_ + dt;
    // Tested before the division below: a duration of 0 is done on the first frame and takes
    // progress 1 without dividing by zero.
    const bool done = elapsed_ + 1e-4 >= duration_;
    place(done ? 1.0f : static_cast<float>(elapsed_ / duration_));
    if (done) {
        unscheduleUpdate();
        finish();
    }
}

}  // namespace engine
