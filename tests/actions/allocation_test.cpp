// Frames in which actions only run (no action starts or ends) allocate nothing.
#include <cstdlib>
#include <new>

#include "ActionFixture.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace {
// Set only around the measured frames, so that allocations of the set-up and of the test framework
// stay out of the count.
bool counting = false;
long allocations = 0;

void* countedMalloc(std::size_t size) noexcept {
    if (counting) {
        ++allocations;
    }
    // malloc(0) may return null, which the callers would take for a lack of memory, so a request
    // for zero bytes asks for one.
    return std::malloc(size ? size : 1);
}
void* countedAllocation(std::size_t size) {
    if (void* memory = countedMalloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
}  // namespace

// Every form of new and delete goes through malloc and free, so that they stay paired.
void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedMalloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedMalloc(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace engine;

TEST_F(ActionTest, RunningActionsAllocateNothingPerFrame) {
    auto move = MoveBy::create(0.1f, {5, 0});
    // One round lasts 0.1 + 0.05 + 0.1 = 0.25 s, or 15 frames, since the instants take no time.
    // The 120 measured frames therefore cover about eight rounds, so starting a round again inside
    // the repeat must not allocate either.
    node->runAction(RepeatForever::create(Sequence::create(
        move, Spawn::create(RotateBy::create(0.05f, 30), FadeTo::create(0.05f, 10)),
        EaseInOut::create(move->reverse(), 2), CallFunc::create([] {}), Show::create())));
    auto texture = make<Texture2D>("a.png", 2, 2, std::vector<std::uint8_t>(16, 255));
    auto sprite = Sprite::createWithTexture(texture);
    scene->addChild(sprite);
    auto animation = Animation::create(
        {SpriteFrame::create(texture, {0, 0, 1, 1}), SpriteFrame::create(texture, {1, 1, 1, 1})},
        0.05f);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    clock.step(2);  // first steps and the sweep after them
    counting = true;
    allocations = 0;
    clock.step(120);
    // Switched off before the check, because the test framework may allocate while it compares and
    // reports.
    counting = false;
    EXPECT_EQ(allocations, 0);
}
