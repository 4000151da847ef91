/*
 * Sends each tap to one of four targets: the lighter, the match and the head play a short flare
 * and return to rest, while the key layer starts the lightning that ends the round. The match and
 * the head run chains of actions whose callbacks put the sprites back and reopen their ready
 * flags. The lightning uses two named timers, one stepping the flashes and one calling gameOver,
 * which shuts out touches, blackens the figures, lights the big flames and hands over to
 * RoundFrame.
 */
#include "Round1.h"

#include <vector>

#include "AdBridge.h"
#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/media/TextureCache.h"

namespace {
using engine::FiniteTimeAction;
using engine::Ref;

/// An animation of the pictures at `paths`, shown in that order.
Ref<engine::Animation> animationOfPictures(const std::vector<const char*>& paths, float delay) {
    // Each path is loaded through a temporary sprite of which only the frame is kept. Listing a
    // picture twice holds it longer: 2, 3, 3, 2 at 0.05 s shows picture 3 for 0.1 s of a 0.2 s
    // run.
    std::vector<Ref<engine::SpriteFrame>> frames;
    for (const char* path : paths)
        frames.push_back(engine::Sprite::create(path)->displayFrame());
    return engine::Animation::create(frames, delay);
}
}  // namespace

engine::Ref<Round1> Round1::create() {
    return engine::make<Round1>();
}

engine::Ref<engine::Scene> Round1::scene() {
    return buildScene(1, "Round1");
}

Round1::Round1() : Round(1) {
    // The members are still empty here and are bound when the layout loads, so code that touches
    // the sprites belongs in onRoundLoaded or later.
    m_members.add("m_key", m_key);
    m_members.add("m_spHuochaigun", m_spHuochaigun);
    m_members.add("m_spHuochaigun2", m_spHuochaigun2);
    m_members.add("m_spHuochaigun3", m_spHuochaigun3);
    m_members.add("m_spFirea", m_spFirea);
    m_members.add("m_spFireb", m_spFireb);
    m_members.add("m_spHuochai", m_spHuochai);
    m_members.add("m_spDahuoji", m_spDahuoji);
    m_members.add("m_spHead", m_spHead);
    m_members.add("m_spHead2", m_spHead2);
    m_members.add("m_spFire", m_spFire);
    m_members.add("m_light1", m_light1);
    m_members.add("m_light2", m_light2);
    m_members.add("m_light3", m_light3);
    m_members.add("m_spEye3", m_spEye3);
    m_members.add("m_spEye2", m_spEye2);
    m_members.add("m_spBigFire1", m_spBigFire1);
    m_members.add("m_spBigFire2", m_spBigFire2);
    m_members.add("m_spBottom", m_spBottom);
    m_members.add("m_maskLayer", m_maskLayer);
}

void Round1::onRoundLoaded() {
    m_spBigFire1->setVisible(false);
    m_spBigFire2->setVisible(false);
}

void Round1::onEnter() {
    RoundFrame::onEnter();
    AdBridge::startBannerCycle(15, 7, -1);
}

bool Round1::onTouchBegan(const engine::Touch& touch) {
    if (roundEnded_)
        return false;
    // The first target hit takes the tap. The ready flags are tested inside the branches, so a
    // busy match or head still swallows its tap instead of passing it on to the key layer.
    if (TouchSprite::IsTouchSprite(m_spDahuoji.get(), touch)) {
        playDahuoji();
    } else if (TouchSprite::IsTouchSprite(m_spHuochai.get(), touch) ||
               TouchSprite::IsTouchSprite(m_spHuochaigun.get(), touch)) {
        if (matchReady_)
            playHuoChai();
    } else if (TouchSprite::IsTouchSprite(m_spHead.get(), touch)) {
        if (headReady_)
            playFire();
    } else if (TouchSprite::IsTouchSprite(m_key.get(), touch)) {
        playLighting();
    }
    return true;
}

void Round1::playDahuoji() {
    MusicManager::getInstance()->playRound1Dahuoji();
    m_spFireb->setVisible(true);
    auto animation = animationOfPictures({"image/round1/fire_b_2.png", "image/round1/fire_b_3.png",
                                          "image/round1/fire_b_3.png", "image/round1/fire_b_2.png"},
                                         0.05f);
    m_spFireb->runAction(
        engine::Sequence::create({engine::Animate::create(animation), engine::Hide::create()}));
}

void Round1::playHuoChai() {
    MusicManager::getInstance()->playRound1Huochai();
    matchReady_ = false;
    // The home position is read before the moves start. matchReady_ stays false until
    // callBackHuoChai2, so a second tap can't record a spot halfway along the path.
    matchHome_ = m_spHuochaigun->getPosition();
    // The turn runs beside the first move, both 0.5 s long. The other two sticks only supply
    // positions to move to; the flame follows after 0.6 s.
    m_spHuochaigun->runAction(engine::RotateBy::create(0.5f, -90));
    m_spHuochaigun->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.5f, m_spHuochaigun2->getPosition()),
                                  engine::MoveTo::create(0.1f, m_spHuochaigun3->getPosition()),
                                  engine::CallFunc::create(this, [this] { callBackHuoChai(); })}));
}

void Round1::callBackHuoChai() {
    auto animation = animationOfPictures(
        {"image/round1/fire_a_1.png", "image/round1/fire_a_2.png", "image/round1/fire_a_3.png",
         "image/round1/fire_a_3.png", "image/round1/fire_a_2.png", "image/round1/fire_a_1.png"},
        0.05f);
    m_spFirea->setVisible(true);
    m_spFirea->runAction(
        engine::Sequence::create({engine::Animate::create(animation), engine::Hide::create(),
                                  engine::CallFunc::create(this, [this] { callBackHuoChai2(); })}));
}

void Round1::callBackHuoChai2() {
    m_spHuochaigun->setPosition(matchHome_);
    // Rotation is set to 0, not to a saved angle, which undoes the -90 turn for a stick laid out
    // unrotated.
    m_spHuochaigun->setRotation(0);
    matchReady_ = true;
}

void Round1::playFire() {
    MusicManager::getInstance()->playRound1Fire();
    headReady_ = false;
    m_spHead2->setVisible(true);
    m_spHead->setVisible(false);
    m_spFire->setVisible(true);

    auto bump = engine::MoveBy::create(0.06f, {0, 10});
    // Up 10 and back takes 0.12 s, so five rounds last 0.6 s. Each pair ends where it began, and
    // the head doesn't drift.
    auto shake = engine::Repeat::create(engine::Sequence::create({bump, bump->reverse()}), 5);
    m_spHead2->runAction(engine::Sequence::create(
        {shake, engine::CallFunc::create(this, [this] { callBackFire(); })}));
    // A running action keeps its own target and progress, so the fire needs a clone of the one
    // m_spHead2 is already running.
    m_spFire->runAction(shake->cloneFinite());

    auto& textures = engine::Engine::get().textures();
    const engine::Rect cut{0, 0, 320, 107};
    std::vector<Ref<engine::SpriteFrame>> frames = {
        engine::SpriteFrame::create(textures.addImage("image/round1/fire.png"), cut),
        engine::SpriteFrame::create(textures.addImage("image/round1/fire2.png"), cut),
    };
    // Two frames at 0.06 s, five times over, also make 0.6 s, matching the shake that leads to
    // callBackFire.
    m_spFire->runAction(engine::Repeat::create(
        engine::Animate::create(engine::Animation::create(frames, 0.06f)), 5));
}

void Round1::callBackFire() {
    headReady_ = true;
    m_spHead2->setVisible(false);
    m_spHead->setVisible(true);
    m_spFire->setVisible(false);
}

void Round1::playLighting() {
    MusicManager::getInstance()->playRound1Lighting();
    flashCounter_ = 0;
    m_maskLayer->setVisible(true);
    m_maskLayer->runAction(engine::FadeOut::create(0.1f));
    schedule(
        "updateLighting", [this](float dt) { updateLighting(dt); }, 0.1f, 4, 0.1f);
    schedule(
        "gameOver", [this](float dt) { gameOver(dt); }, 0.7f);
    m_light1->setVisible(true);
}

void Round1::updateLighting(float) {
    m_light1->setVisible(false);
    // The last case leaves the counter at 3 and the modulo brings it back to 0, so the steps cycle
    // through m_light2, m_light3, both, then m_light2 again. m_light1 belongs to the opening flash
    // alone.
    flashCounter_ %= 3;
    switch (flashCounter_) {
        case 0:
            flashCounter_ = 1;
            m_light2->setVisible(true);
            m_maskLayer->runAction(engine::FadeOut::create(0.1f));
            m_light3->setVisible(false);
            break;
        case 1:
            m_maskLayer->runAction(engine::FadeOut::create(0.1f));
            flashCounter_ = 2;
            m_light2->setVisible(false);
            m_light3->setVisible(true);
            break;
        default:
            m_maskLayer->runAction(engine::FadeOut::create(0.1f));
            flashCounter_ = 3;
            m_light2->setVisible(true);
            m_light3->setVisible(true);
            break;
    }
}

void Round1::gameOver(float interval) {
    // The key must match the one playLighting used; removing the timer keeps it from calling this
    // step again.
    unschedule("gameOver");
    roundEnded_ = true;
    m_light1->setVisible(false);
    m_light2->setVisible(false);
    m_light3->setVisible(false);
    doAllBlack();
    playBigFire();
    RoundFrame::gameOver(interval);  // "roundpass1" and the overlay
    m_spBottom->setZOrder(10);       // above the big flames
}

void Round1::doAllBlack() {
    for (engine::Sprite* sprite : {m_spBottom.get(), m_spHead.get(), m_spHuochai.get(),
                                   m_spHuochaigun.get(), m_spDahuoji.get()}) {
        sprite->setColor(engine::Color3B::black());
    }
    // A node has one parent at a time, so the eye leaves its old one before joining the head. The
    // Ref keeps it alive in between.
    Ref<engine::Sprite> eye = m_spEye3;
    eye->setScale(1);
    eye->removeFromParent();
    m_spHead->addChild(eye);
    eye->setVisible(true);
    const engine::Size head = m_spHead->getContentSize();
    // The position is now in the head's own coordinates: a head of 200 by 100 puts the eye at
    // (105, 60).
    eye->setPosition(0.525f * head.width, 0.6f * head.height);

    m_spEye2->setColor(engine::Color3B::black());
    // Scale and position change relative to their current values, so a second call would grow and
    // shift the eye again.
    m_spEye2->setScale(m_spEye2->getScale() * 1.15f);
    m_spEye2->setPosition(m_spEye2->getPosition() + engine::Vec2{-1, -2});
}

void Round1::playBigFire() {
    m_spBigFire1->setVisible(true);
    m_spBigFire2->setVisible(true);
    // The flames swing in opposite directions, one by (-20, -55) while the other goes by (20, 55),
    // and are back after 0.16 s. These actions never finish by themselves.
    auto up = engine::MoveBy::create(0.08f, {-20, -55});
    m_spBigFire1->runAction(
        engine::RepeatForever::create(engine::Sequence::create({up, up->reverse()})));
    auto down = engine::MoveBy::create(0.08f, {20, 55});
    m_spBigFire2->runAction(
        engine::RepeatForever::create(engine::Sequence::create({down, down->reverse()})));
}
