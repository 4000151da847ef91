#include "Round4Boy.h"

engine::Ref<Round4Boy> Round4Boy::create() {
    return engine::make<Round4Boy>();
}

Round4Boy::Round4Boy() : LayoutLayer("jni/../../Classes/Round4Boy") {
    // The round drops the unused textures when it goes; the boy goes with it.
    setPurgesTexturesWhenDestroyed(false);
    m_members.add("m_spBody", m_spBody);
    m_members.add("m_spHead", m_spHead);
    m_members.add("m_root", m_root);
    m_members.add("m_spWin", m_spWin);
}

void Round4Boy::onLayoutLoaded(engine::Node*) {
    if (m_spWin)
        m_spWin->setVisible(false);
}
