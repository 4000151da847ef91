#include "engine/director/Director.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Director::Director() = default;

void Director::leaveStage() {
    // In order, so that every node runs its exit steps before it dies.
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
}

Director::~Director() {
    leaveStage();
    while (!stack_.empty()) {
        Ref<Scene> scene = std::move(stack_.back());
        stack_.pop_back();
        scene->cleanup();
    }
}

void Director::runWithScene(Ref<Scene> scene) {
    assert(stack_.empty() && running_ == nullptr && "runWithScene starts an empty stack");
    pushScene(std::move(scene));
}

void Director::pushScene(Ref<Scene> scene) {
    if (!scene)
        return;
    sendCleanupToScene_ = false;
    stack_.push_back(scene);
    next_ = std::move(scene);
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene)
        return;
    if (stack_.empty()) {
        runWithScene(std::move(scene));
        return;
    }
    sendCleanupToScene_ = true;
    stack_.back() = scene;
    next_ = std::move(scene);
}

void Director::popScene() {
    if (stack_.empty())
        return;
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back();
}

void Director::end() {
    purgeRequested_ = true;
}

void Director::drawFrame(float dt, Renderer* renderer) {
    if (ended_)
        return;
    stepFrame(dt);
    if (renderer && !ended_)
        renderFrame(*renderer);
}

void Director::stepFrame(float dt) {
    if (ended_)
        return;
    if (animating_) {
        Engine::get().actions().update(dt);
        Engine::get().scheduler().update(dt);
        ++totalFrames_;
    }
    if (purgeRequested_) {
        purgeRequested_ = false;
        ended_ = true;
        leaveStage();
        stack_.clear();
        return;
    }
    if (next_)
        setNextScene();
}

void Director::renderFrame(Renderer& renderer) {
    if (running_)
        running_->visit(renderer, AffineTransform::identity(), {});
    if (overlay_)
        overlay_->visit(renderer, AffineTransform::identity(), {});
    // What the drawing itself changed (text rasterised afresh for a new scale) is in this
    // picture already.
    Engine::get().clearPictureChange();
    ++drawnFrames_;
}

bool Director::needsRedraw() const {
    Engine& engine = Engine::get();
    return engine.hasPictureChanged() || (animating_ && engine.actions().hasRunningActions());
}

void Director::setNeedsRedraw() {
    Engine::notePictureChange();
}

void Director::setOverlay(Ref<Node> overlay) {
    overlay_ = std::move(overlay);
    Engine::notePictureChange();  // it comes or goes: the picture changes
}

void Director::setNextScene() {
    auto* runningTransition = dynamic_cast<TransitionScene*>(running_.get());
    auto* nextTransition = dynamic_cast<TransitionScene*>(next_.get());

    Ref<Scene> leaving = std::move(running_);
    Ref<Scene> entering = std::move(next_);
    Ref<Scene> cutShort;  // the scene a transition was bringing in when another scene came
    if (runningTransition && entering.get() != runningTransition->getInScene()) {
        // The transition ends at once: the scene it brought in takes its place on the stack
        // and leaves the stage with it, so nothing of it stays listening for touches or keys.
        cutShort = Ref<Scene>(runningTransition->getInScene());
        std::replace(stack_.begin(), stack_.end(), leaving, cutShort);
    }
    Engine::notePictureChange();
    if (leaving) {
        if (nextTransition) {
            // The transition carries the old scene out; it runs its exit when it finishes.
            nextTransition->setOutScene(leaving, sendCleanupToScene_);
        } else {
            if (!runningTransition)
                leaving->onExitTransitionDidStart();
            leaving->onExit();
            if (sendCleanupToScene_ || cutShort)  // a transition cut short is gone for good
                leaving->cleanup();
        }
    }
    if (cutShort) {
        cutShort->onExitTransitionDidStart();
        cutShort->onExit();
        if (sendCleanupToScene_)
            cutShort->cleanup();
    }
    // The scene left behind dies before the next one enters (unless a transition carries it).
    const bool enteredByTransition =
        runningTransition && entering.get() == runningTransition->getInScene();
    leaving = nullptr;
    running_ = std::move(entering);
    // The scene a transition brought in has already entered the stage.
    if (!enteredByTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    if (sceneObserver_) {
        // A transition reports the scene it brings in, once, when it starts.
        auto* transition = dynamic_cast<TransitionScene*>(running_.get());
        if (!enteredByTransition)
            sceneObserver_(transition ? *transition->getInScene() : *running_);
    }
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
    if (view_)
        setFrameSize(view_->frameSize());
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    if (!designGiven_)
        design_ = pixels;
    updateViewport();
}

float Director::framePixelsPerDesignUnit() const {
    return design_.width > 0 ? viewport_.size.width / design_.width : 1;
}

void Director::setContentScaleFactor(float scale) {
    if (!(scale > 0) || scale == contentScale_)
        return;
    contentScale_ = scale;
    Engine::get().textures().setContentScale(scale);
    Engine::notePictureChange();
}

void Director::setDesignResolutionSize(Size design) {
    design_ = design;
    designGiven_ = true;
    updateViewport();
}

void Director::updateViewport() {
    if (design_.width <= 0 || design_.height <= 0)
        return;
    const float scale =
        std::min(frameSize_.width / design_.width, frameSize_.height / design_.height);
    const float w = design_.width * scale, h = design_.height * scale;
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
    Engine::notePictureChange();
}

Vec2 Director::convertToGL(Vec2 windowPoint) const {
    const float scale = viewport_.size.width / design_.width;
    if (scale <= 0)
        return windowPoint;
    return {(windowPoint.x - viewport_.origin.x) / scale,
            (frameSize_.height - windowPoint.y - viewport_.origin.y) / scale};
}

}  // namespace engine
