/*
 * Binds the enemy's four pictures and answers whether a point lies on him, which Round4 uses to
 * tell a losing touch.
 */
#include "Round4Enemy.h"

#include "TouchSprite.h"

engine::Ref<Round4Enemy> Round4Enemy::create() {
    return engine::make<Round4Enemy>();
}

Round4Enemy::Round4Enemy() : LayoutLayer("jni/../../Classes/Round4Enemy") {
    // The round drops the unused textures when it goes; the enemy goes with it.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_spEnemyBody", m_spEnemyBody);
    m_members.add("m_spHead", m_spHead);
    m_members.add("m_spHand1", m_spHand1);
    m_members.add("m_spHand2", m_spHand2);
}

bool Round4Enemy::isTouched(engine::Vec2 point) const {
    // The parts are tested one by one, so a point in a gap between them does not count as a touch.
    for (const engine::Sprite* part :
         {m_spEnemyBody.get(), m_spHead.get(), m_spHand1.get(), m_spHand2.get()}) {
        if (TouchSprite::IsTouchSprite(part, point))
            return true;
    }
    return false;
}
