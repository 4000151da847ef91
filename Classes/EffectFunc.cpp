#include "EffectFunc.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kTransitionZOrder = 1000;
constexpr int kFrameCount = 8;
constexpr float kFrameDelay = 0.05f;

// The transition's frames in playing order; a missing one is skipped.
std::vector<engine::Ref<engine::SpriteFrame>> transitionFrames(bool reverse) {
    auto& cache = engine::Engine::get().spriteFrames();
    std::vector<engine::Ref<engine::SpriteFrame>> frames;
    frames.reserve(kFrameCount);
    for (int i = 0; i < kFrameCount; ++i) {
        const int number = reverse ? kFrameCount - i : i + 1;
        char name[32];
        std::snprintf(name, sizeof name, "transition%d.png", number);
        if (engine::SpriteFrame* frame = cache.spriteFrameByName(name))
            frames.emplace_back(frame);
    }
    return frames;
}
}  // namespace

void EffectFunc::loadTransitionFrames() {
    if (engine::Engine::get().spriteFrames().addSpriteFramesWithFile(kTransitionSheet) &&
        transitionFrames(false).empty()) {
        engine::logError(
            "sprite sheet \"%s\" has none of the frames \"transition1.png\" to "
            "\"transition8.png\"",
            kTransitionSheet);
    }
}

void EffectFunc::playAnimationTransition(engine::Node* node,
                                         engine::Ref<engine::FiniteTimeAction> callback,
                                         bool reverse) {
    if (!node)
        return;
    std::vector<engine::Ref<engine::SpriteFrame>> frames = transitionFrames(reverse);
    // Frames dropped from the cache come back from their sheet; a sheet that cannot be read,
    // or holds none of them, was reported once, when the game started (loadTransitionFrames).
    if (frames.empty() &&
        engine::Engine::get().spriteFrames().addSpriteFramesWithFile(kTransitionSheet))
        frames = transitionFrames(reverse);
    if (frames.empty()) {
        // Without the transition art the screen simply does not close; the game still moves on
        // after the transition's time. An empty stand-in takes the sprite's place, so that the
        // callers' removal by tag and the timelines that stop the scene's own actions treat it
        // the same way.
        auto standIn = engine::Node::create();
        node->addChild(standIn, kTransitionZOrder, kTransitionTag);
        standIn->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kFrameCount * kFrameDelay), std::move(callback)}));
        return;
    }
    // The sprite is made from the first frame, scaled to cover the screen.
    auto sprite = engine::Sprite::createWithSpriteFrame(frames.front());
    const engine::Size size = sprite->boundingBox().size;
    const engine::Size visible = engine::Engine::get().director().getVisibleSize();
    if (size.width > 0 && size.height > 0 && !(size == visible)) {
        sprite->setScale(std::max(visible.width / size.width, visible.height / size.height));
    }
    sprite->setPosition(VisibleRect::center());
    node->addChild(sprite, kTransitionZOrder, kTransitionTag);
    auto animation = engine::Animation::create(frames, kFrameDelay);
    sprite->runAction(
        engine::Sequence::create({engine::Animate::create(animation), std::move(callback)}));
}

void EffectFunc::playShake(engine::Node* node) {
    if (!node)
        return;
    const engine::Vec2 moves[] = {{-5, 0}, {0, 5}, {10, 0}, {0, -10}, {-10, 0}, {0, 5}, {5, 0}};
    std::vector<engine::Ref<engine::FiniteTimeAction>> steps;
    for (const engine::Vec2& by : moves)
        steps.push_back(engine::MoveBy::create(0.02f, by));
    node->runAction(engine::Repeat::create(engine::Sequence::create(steps), 2));
}
