#include "SkatingBoy.h"

engine::Ref<SkatingBoy> SkatingBoy::create() {
    return engine::make<SkatingBoy>();
}

SkatingBoy::SkatingBoy() : LayoutLayer("jni/../../Classes/SkatingBoy") {
    // The round drops the unused textures when it goes; the boy goes with it.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_spBody", m_spBody);
    m_members.add("m_rootNode", m_rootNode);
}
