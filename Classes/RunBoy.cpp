#include "RunBoy.h"

engine::Ref<RunBoy> RunBoy::create() {
    return engine::make<RunBoy>();
}

RunBoy::RunBoy() : LayoutLayer("jni/../../Classes/RunBoy") {
    // The round that embeds this layer drops the unused textures when it goes.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_touchNode", m_touchNode);
}

engine::AnimationManager* RunBoy::boyAnimationManager() const {
    return dynamic_cast<engine::AnimationManager*>(getUserObject());
}
