#include "Fish.h"

#include "Ship.h"

engine::Ref<Fish1> Fish1::create() {
    return engine::make<Fish1>();
}

Fish1::Fish1() : LayoutLayer("jni/../../Classes/Fish") {
    // The round drops the unused textures when it goes; the fish goes with it.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_fish", m_fish);
}

engine::AnimationManager* Fish1::timelines() const {
    return subLayoutTimelines(this);
}

engine::Ref<Fish2> Fish2::create() {
    return engine::make<Fish2>();
}

engine::Ref<Fish3> Fish3::create() {
    return engine::make<Fish3>();
}
