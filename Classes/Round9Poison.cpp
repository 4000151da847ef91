#include "Round9Poison.h"

engine::Ref<Round9Poison> Round9Poison::create() {
    return engine::make<Round9Poison>();
}

Round9Poison::Round9Poison() : LayoutLayer("jni/../../Classes/Round9Poison") {
    // The round that embeds this layer drops the unused textures when it goes.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_spPoison", m_spPoison);
    m_members.add("m_drug8", m_drug8);
}

engine::AnimationManager* Round9Poison::poisonAnimationManager() const {
    return dynamic_cast<engine::AnimationManager*>(getUserObject());
}
