#include "Round3Snow.h"

engine::Ref<Round3Snow> Round3Snow::create() {
    return engine::make<Round3Snow>();
}

Round3Snow::Round3Snow() : LayoutLayer("jni/../../Classes/Round3Snow") {
    m_members.add("m_spSnowBody", m_spSnowBody);
    // The round that holds the snowman drops the textures when it goes.
    setPurgesTexturesWhenDestroyed(false);
}

engine::AnimationManager* Round3Snow::timelines() const {
    return dynamic_cast<engine::AnimationManager*>(getUserObject());
}
