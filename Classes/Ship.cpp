/*
 * Defines the boat layers, of which Ship1 and Ship2 each bind one sprite or node from their
 * layout, and the helper that fetches a sub-layout's animation manager from its root.
 */
#include "Ship.h"

engine::AnimationManager* subLayoutTimelines(const engine::Node* root) {
    // The cast yields null when the user object is missing or of another type; root itself must
    // not be null.
    return dynamic_cast<engine::AnimationManager*>(root->getUserObject());
}

engine::Ref<Ship1> Ship1::create() {
    return engine::make<Ship1>();
}

Ship1::Ship1() : LayoutLayer("jni/../../Classes/Ship") {
    // The round drops the unused textures when it goes; the boat goes with it.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_ship", m_ship);
}

engine::Ref<Ship2> Ship2::create() {
    return engine::make<Ship2>();
}

Ship2::Ship2() : LayoutLayer("jni/../../Classes/Ship") {
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_touchNode", m_touchNode);
}

engine::Ref<Ship3> Ship3::create() {
    return engine::make<Ship3>();
}

Ship3::Ship3() = default;

engine::Ref<Ship4> Ship4::create() {
    return engine::make<Ship4>();
}

Ship4::Ship4() = default;
