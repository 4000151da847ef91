#include "Round3Boy.h"

engine::Ref<Round3Boy> Round3Boy::create() {
    return engine::make<Round3Boy>();
}

Round3Boy::Round3Boy() : LayoutLayer("jni/../../Classes/Round3Boy") {
    m_members.add("m_spBody", m_spBody);
    // The round that holds the boy drops the textures when it goes.
    setPurgesTexturesWhenDestroyed(false);
}

engine::AnimationManager* Round3Boy::timelines() const {
    return dynamic_cast<engine::AnimationManager*>(getUserObject());
}
