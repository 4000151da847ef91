/*
 * Leads a touch to one of two endings. Dragging the cloud past its limit runs sendCloudAway and
 * PlaySnowDead, and the timer behind updateSnow wins the round in its third step. Releasing a
 * touch on the snowman or the boy runs DoKill, ScaleCallBack and KillCallBack, each started when
 * the previous action ends. cloudGone_ shuts out the losing ending during the melting, because the
 * state becomes won only at the last step.
 */
#include "Round3.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "VisibleRect.h"
#include "engine/actions/Actions.h"

namespace {
/// The cloud is gone once it is dragged left of this share of the screen's width.
constexpr float kCloudGoneShare = 0.3f;

/// Stops every timeline of a custom node and keeps it from starting new ones.
void freeze(engine::AnimationManager* timelines) {
    if (timelines)
        timelines->stop();
}

/// Runs a timeline of a custom node.
void playTimeline(engine::AnimationManager* timelines, const std::string& name) {
    if (timelines)
        timelines->runTimeline(name);
}
}  // namespace

engine::Ref<Round3> Round3::create() {
    return engine::make<Round3>();
}

engine::Ref<engine::Scene> Round3::scene() {
    return buildScene(3, "Round3",
                      {NodeClassBinding::create("Round3Boy", Round3BoyLoader::loader()),
                       NodeClassBinding::create("Round3Snow", Round3SnowLoader::loader())});
}

Round3::Round3()
    : Round({.number = 3,
             .musicGroup = &MusicManager::playround3_6_13_17,
             .musicBeforeEntry = true,
             .delegateOnStage = false}) {
    m_members.add("m_spCloud", m_spCloud);
    m_members.add("m_spBoy", m_spBoy);
    m_members.add("m_spSnow", m_spSnow);
    m_members.add("m_spFace", m_spFace);
}

void Round3::onRoundLoaded() {
    // The rest position is the base of every drag, the place the cloud glides back to and the mark
    // that tells a tap from a drag.
    cloudStart_ = m_spCloud->getPosition();
}

bool Round3::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    if (TouchSprite::IsTouchSprite(m_spCloud.get(), touch))
        dragging_ = true;
    // Claimed even away from the cloud, because a touch on the snowman or the boy is judged when
    // it ends.
    return true;
}

void Round3::onTouchMoved(const engine::Touch& touch) {
    // Once the cloud is flying off, further moves of the finger must not pull it back.
    if (!dragging_ || cloudGone_)
        return;
    // The cloud is heavy: it follows the finger at half the distance, and only sideways.
    const float x = cloudStart_.x + (touch.getLocation().x - cloudStart_.x) * 0.5f;
    // The distance counts from the rest position, not from where the finger landed. With rest at x
    // 400 and the screen's right edge at 1000, a finger at 200 gives 400 + (200 - 400) * 0.5 =
    // 300, so the cloud leaves once the finger is left of 200.
    m_spCloud->setPosition(x, cloudStart_.y);
    if (x < kCloudGoneShare * VisibleRect::right().x)
        sendCloudAway();
}

void Round3::sendCloudAway() {
    cloudGone_ = true;
    PlaySnowDead();
    m_spCloud->runAction(
        engine::MoveTo::create(1, {-m_spCloud->getContentSize().width, cloudStart_.y}));
    auto bob = engine::MoveBy::create(0.05f, {0, 10});
    m_spFace->runAction(
        engine::RepeatForever::create(engine::Sequence::create({bob, bob->reverse()})));
}

void Round3::onTouchEnded(const engine::Touch& touch) {
    // A finger put down before the snowman attacked must not start his attack again.
    if (cloudGone_ || m_roundState != kRoundOpen) {
        dragging_ = false;
        return;
    }
    // An unchanged x means a tap. A cloud that was dragged fails this test, so letting it go over
    // the snowman or the boy counts as touching them.
    if (TouchSprite::IsTouchSprite(m_spCloud.get(), touch) &&
        m_spCloud->getPosition().x == cloudStart_.x) {
        MoveCloud();
    } else if (TouchSprite::IsTouchSprite(m_spSnow->body(), touch) ||
               TouchSprite::IsTouchSprite(m_spBoy->body(), touch)) {
        DoKill();
    } else if (dragging_) {
        m_spCloud->runAction(engine::MoveTo::create(0.5f, cloudStart_));
    }
    dragging_ = false;
}

void Round3::MoveCloud() {
    // The dip changes only y, so a second tap still passes the x test in onTouchEnded; this flag
    // is what refuses it. The two moves cancel out, -80 and +80, in 0.8 s.
    if (cloudDipping_)
        return;
    MusicManager::getInstance()->playEffect("wav/round3/click.mp3", false);
    cloudDipping_ = true;
    m_spCloud->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.6f, {0, -80}), engine::MoveBy::create(0.2f, {0, 80}),
         engine::CallFunc::create(this, [this] { MoveCallBack(); })}));
}

void Round3::MoveCallBack() {
    cloudDipping_ = false;
}

void Round3::DoKill() {
    MusicManager::getInstance()->playEffect("wav/round3/failed.mp3", false);
    // Set before the squash and the leap, so that no touch can begin or end with an effect during
    // them.
    setRoundState(kRoundFailed);
    freeze(m_spSnow->timelines());
    m_spSnow->body()->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1, 0.8f), engine::ScaleTo::create(0.1f, 1),
         engine::CallFunc::create(this, [this] { ScaleCallBack(); })}));
}

void Round3::ScaleCallBack() {
    engine::Sprite* boyBody = m_spBoy->body();
    engine::Sprite* snowBody = m_spSnow->body();
    // Each body's position is relative to its own layout, so the boy's place goes through world
    // coordinates into the snowman's space.
    const engine::Vec2 world = m_spBoy->convertToWorldSpace(boyBody->getPosition());
    const engine::Vec2 boyInSnow = m_spSnow->convertToNodeSpace(world);
    // With the boy at (200, 150) in the snowman's space and a body 100 high, the landing point is
    // (215, 150 - 55 - 50) = (215, 45).
    const engine::Vec2 target{boyInSnow.x + 15,
                              boyInSnow.y - 55 - 0.5f * snowBody->getContentSize().height};
    // The boy must stay where the landing point was worked out.
    boyBody->stopAllActions();
    snowBody->runAction(
        engine::Sequence::create({engine::JumpTo::create(0.5f, target, 200, 1),
                                  engine::CallFunc::create(this, [this] { KillCallBack(); })}));
}

void Round3::KillCallBack() {
    playTimeline(m_spBoy->timelines(), "dead");
    engine::Sprite* boyBody = m_spBoy->body();
    boyBody->setPosition(boyBody->getPosition() - engine::Vec2{0, 100});
    GameOver();
}

void Round3::PlaySnowDead() {
    if (meltStep_ != 0)
        return;
    MusicManager::getInstance()->playEffect("wav/round3/laugh.mp3", false);
    freeze(m_spSnow->timelines());
    m_spSnow->body()->runAction(engine::FadeOut::create(1.4f));
    // The steps come 0.7 s apart while each fade lasts 1.4 s, so the next shape appears when the
    // one before it is half faded.
    schedule(
        "updateSnow", [this](float interval) { updateSnow(interval); }, 0.7f);
    meltStep_ = 1;
    playTimeline(m_spBoy->timelines(), "win");
}

void Round3::updateSnow(float) {
    engine::Sprite* snowBody = m_spSnow->body();
    switch (meltStep_) {
        case 1: {
            snowBody->removeAllChildren();
            auto sagging = engine::Sprite::create("image/round3/snow_body2.png");
            // The new shapes hang on the snowman's layer, not on his fading body, and the puddle's
            // order of 11 puts it above this one's 10.
            m_spSnow->addChild(sagging, 10);
            sagging->setPosition(snowBody->getPosition());
            sagging->setAnchorPoint({0.5f, 0});
            sagging->runAction(engine::FadeOut::create(1.4f));
            meltStep_ = 2;
            break;
        }
        case 2: {
            auto puddle = engine::Sprite::create("image/round3/snow_body3.png");
            m_spSnow->addChild(puddle, 11);
            puddle->setPosition(snowBody->getPosition());
            puddle->setAnchorPoint({0.5f, 0});
            meltStep_ = 3;
            break;
        }
        case 3:
            // Stopped before the round ends, so no further step follows.
            unschedule("updateSnow");
            setRoundState(kRoundWon);
            GameOver();
            break;
    }
}
