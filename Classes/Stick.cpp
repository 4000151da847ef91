#include "Stick.h"

engine::Ref<Stick> Stick::create() {
    return engine::make<Stick>();
}

Stick::Stick() : LayoutLayer("jni/../../Classes/Stick") {
    // The round that embeds this layer drops the unused textures when it goes.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_spStick1", m_spStick1);
    m_members.add("m_spStick2", m_spStick2);
}

engine::AnimationManager* Stick::stickAnimationManager() const {
    return dynamic_cast<engine::AnimationManager*>(getUserObject());
}
