/*
 * Runs round 5 as a chain of scheduled passes and action callbacks. The repeating "updateSkating"
 * tick picks the next pass from m_touchCount, and the end of a jump or glide calls
 * callBackSkating, which hides the skater and turns him round. Each counted touch halves the
 * interval and restarts the schedule. The pass chosen at a count of 2 stops the schedule and hands
 * over to callBackSkating2, 3 and 4 in turn, which lead to the win and gameOver.
 */
#include "Round5.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"

namespace {
constexpr int kBoyZOrder = 10;
constexpr int kFrontTag = 10000;  // the layout's foreground, kept in front of the boy
constexpr int kFrontZOrder = 11;
constexpr int kHoleZOrder = 10;
constexpr float kRestInterval = 5.0f;
constexpr float kJumpTime = 0.8f;
// Must stay below the shortest pass interval, 5 s halved twice = 1.25 s. A second touch at the
// very start of a glide then still lets callBackSkating run, at 1.2 s, before the winning pass
// begins.
constexpr float kGlideTime = 1.2f;
constexpr float kWinningPassTime = 1.0f;
constexpr float kFlailTime = 0.9f;
constexpr float kSinkTime = 0.7f;
// The inverted stencil hides only what lies inside this square, so the skater must fit into its
// width and depth while he sinks.
constexpr float kHoleSide = 400;

void playEffect(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round5> Round5::create() {
    return engine::make<Round5>();
}

engine::Ref<engine::Scene> Round5::scene() {
    return buildScene(5, "Round5");
}

Round5::Round5()
    : Round({.number = 5,
             .musicGroup = &MusicManager::playround5_8_11_14,
             .delegateOnStage = false}) {
    m_members.add("m_spBoyBody", m_spBoyBody);
    m_members.add("m_rootNode", m_rootNode);
    m_members.add("m_boy2Pt", m_boy2Pt);
}

void Round5::onRoundLoaded() {
    int skaterZOrder = kBoyZOrder - 1;
    if (engine::Node* boyGroup = m_spBoyBody ? m_spBoyBody->getParent() : nullptr) {
        boyGroup->setZOrder(kBoyZOrder);
        skaterZOrder = boyGroup->getZOrder() - 1;
    }
    m_skater = engine::Sprite::create("image/round5/boy2.png");
    m_skater->setName("m_skater");  // play scripts find him by this name
    addChild(m_skater, skaterZOrder);
    m_skater->setPosition(VisibleRect::right().x, 0.5f * VisibleRect::top().y);
    m_passInterval = kRestInterval;
    if (engine::Node* front = getChildByTag(kFrontTag))
        reorderChild(front, kFrontZOrder);
    restartPassSchedule();
    m_skater->setVisible(false);
}

void Round5::restartPassSchedule() {
    unschedule("updateSkating");
    schedule(
        "updateSkating", [this](float dt) { updateSkating(dt); }, m_passInterval);
}

bool Round5::onTouchBegan(const engine::Touch& touch) {
    // The state stays open until callBackSkating4, so the boy can still be made to spin while the
    // skater flails and sinks.
    if (m_roundState != kRoundOpen)
        return false;
    // The boy is tested first: where he and the skater overlap, the boy spins. The skater is hit
    // even while he waits hidden at an edge.
    if (TouchSprite::IsTouchSprite(m_spBoyBody.get(), touch)) {
        DoZhuanDong();
    } else if (TouchSprite::IsTouchSprite(m_skater.get(), touch)) {
        DoTouchSkatingBoy();
    }
    return true;
}

void Round5::updateSkating(float) {
    const float right = VisibleRect::right().x;
    const float left = VisibleRect::left().x;
    const float top = VisibleRect::top().y;
    const float y = m_skater->getPositionY();
    m_skater->setVisible(true);
    m_skater->setFlipX(m_fromLeft);

    const float farEdge = m_fromLeft ? right : left;
    engine::Ref<engine::FiniteTimeAction> pass;
    switch (m_touchCount) {
        case 0: {
            // The two control points swap with the direction, so that the curve bends the same way
            // both times. On a screen 1000 by 600, a leftward jump from y 300 uses (600, 480),
            // then (400, 480), and halfway through it is at 0.25 * 300 + 0.75 * 480 = 435.
            const engine::Vec2 near{0.6f * right, 0.8f * top};
            const engine::Vec2 far{0.4f * right, 0.8f * top};
            pass = engine::BezierTo::create(
                kJumpTime, m_fromLeft ? engine::BezierPath{far, near, {farEdge, y}}
                                      : engine::BezierPath{near, far, {farEdge, y}});
            break;
        }
        case 1:
            pass = engine::MoveTo::create(kGlideTime, {farEdge, y});
            break;
        default:
            // The winning pass: in low, bigger (nearer), slow, and it stops short of the far side.
            m_skater->setPosition(m_skater->getPositionX(), 0.3f * top);
            m_skater->runAction(engine::Sequence::create(
                {engine::MoveTo::create(kWinningPassTime, {0.7f * right, 0.3f * top}),
                 engine::CallFunc::create(this, [this] { callBackSkating2(); })}));
            m_skater->setScale(1.2f);
            // Without this the tick would come again after 1.25 s and start another winning pass
            // over the flailing.
            unschedule("updateSkating");
            return;
    }
    playEffect("wav/round5/skate.mp3");
    m_skater->runAction(engine::Sequence::create(
        {pass, engine::CallFunc::create(this, [this] { callBackSkating(); })}));
}

void Round5::callBackSkating() {
    m_touchArmed = true;
    m_skater->setVisible(false);
    m_fromLeft = !m_fromLeft;
    const float top = VisibleRect::top().y;
    if (m_touchCount == 0) {
        m_skater->setPosition(m_skater->getPositionX(), 0.5f * top);
    } else if (m_touchCount == 1 && !m_lowPass) {
        // A touch during a jump gets here when that jump ends, so one glide follows before the
        // reset; a touch while he waits at an edge gives two.
        m_skater->setPosition(m_skater->getPositionX(), 0.4f * top);
        m_lowPass = true;
    } else if (m_touchCount == 1) {
        // The last glide went by untouched: back to the jumps every 5 s.
        m_lowPass = false;
        // Interval and count must go back together: after one touch the interval is 2.5 s, and the
        // next touch would halve it from there.
        m_passInterval = kRestInterval;
        m_touchCount = 0;
        restartPassSchedule();
    }
}

void Round5::DoTouchSkatingBoy() {
    // At most one touch counts per pass. Without the arming, a quick double tap would go straight
    // from the jumps to the winning pass and skip the glide.
    if (m_touchCount > 1 || !m_touchArmed)
        return;
    m_touchArmed = false;
    ++m_touchCount;
    m_passInterval *= 0.5f;
    restartPassSchedule();
}

void Round5::DoZhuanDong() {
    playEffect("wav/round5/zhuandong.mp3");
    runTimeline("move");
}

void Round5::callBackSkating2() {
    playEffect("wav/round5/ok.mp3");
    engine::Animation::Frames frames;
    for (const char* path : {"image/round5/boy2_1.png", "image/round5/boy2_2.png"})
        frames.push_back(engine::Sprite::create(path)->displayFrame());
    m_skater->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(frames, 0.1f))));
    m_skater->setScale(0.9f);
    m_skater->setPosition(m_skater->getPosition() + engine::Vec2{0, 30});
    schedule(
        "callBackSkating3", [this](float dt) { callBackSkating3(dt); }, kFlailTime);
}

void Round5::callBackSkating3(float) {
    // The schedule repeats, so the step removes itself first; otherwise a second hole would open
    // 0.9 s later.
    unschedule("callBackSkating3");
    const engine::Vec2 skaterAt = m_skater->getPosition();
    const float height = m_skater->getContentSize().height;
    auto hole = engine::Sprite::create("image/round5/hole.png");
    const engine::Vec2 holeAt{skaterAt.x, skaterAt.y - 0.4f * height};
    hole->setPosition(holeAt);
    addChild(hole, kHoleZOrder);

    // An inverted clip whose top edge runs through the hole: what sinks below it is not drawn.
    auto stencil = engine::DrawNode::create();
    const engine::Color4F white{1, 1, 1, 1};
    stencil->drawPolygon({{0, 0}, {kHoleSide, 0}, {kHoleSide, kHoleSide}, {0, kHoleSide}}, white, 1,
                         white);
    auto clip = engine::ClippingNode::create(stencil);
    clip->setContentSize({kHoleSide, kHoleSide});
    clip->setAnchorPoint({0.5f, 1.0f});
    // With the anchor at the middle of the top edge, the local point (200, 400) falls on the
    // hole's position.
    clip->setPosition(holeAt);
    clip->setInverted(true);
    addChild(clip, kHoleZOrder);

    engine::Ref<engine::Sprite> skater = m_skater;  // alive while he changes parent
    skater->removeFromParent(false);
    clip->addChild(skater);
    // He starts half his height above the edge and sinks by his full height. At a height of 200
    // his centre goes from 500 to 300 in the clip; scaled by 0.9, his top is then at 390, below
    // the edge at 400.
    skater->setPosition(0.5f * kHoleSide, kHoleSide + 0.5f * height);
    skater->runAction(
        engine::Sequence::create({engine::MoveBy::create(kSinkTime, {0, -height}),
                                  engine::CallFunc::create(this, [this] { callBackSkating4(); })}));
}

void Round5::callBackSkating4() {
    if (m_spBoyBody)
        m_spBoyBody->setDisplayFrame(
            engine::Sprite::create("image/round5/boy1_2.png")->displayFrame());
    if (m_rootNode) {
        // The reversed half brings the group back to its start, so the endless bounce, 0.12 s a
        // cycle, does not drift.
        auto bounce = engine::MoveBy::create(0.06f, {0, 10});
        m_rootNode->runAction(
            engine::RepeatForever::create(engine::Sequence::create({bounce, bounce->reverse()})));
    }
    setRoundState(kRoundWon);
    schedule(
        "gameOver", [this](float dt) { gameOver(dt); }, 1.0f);
}

void Round5::gameOver(float interval) {
    unschedule("gameOver");
    RoundFrame::gameOver(interval);  // "roundpass5", flushed, and the overlay
}
