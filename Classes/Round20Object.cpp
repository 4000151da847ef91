/*
 * Registers the members that each object's sub-layout has to fill, under their layout names;
 * hasItsMembers() later tells the round whether all of them arrived.
 */
#include "Round20Object.h"

namespace {
constexpr const char* kSource = "jni/../../Classes/Round20Object";
}  // namespace

Water::Water() : Round20Object(kSource) {
    m_members.add("m_touchNode", m_touchNode);
}

Round20Boy::Round20Boy() : Round20Object(kSource) {
    m_members.add("m_spBoy", m_spBoy);
}

Round20Man::Round20Man() : Round20Object(kSource) {
    m_members.add("m_touchLeaf", m_touchLeaf);
    m_members.add("m_touchTooth", m_touchTooth);
    m_members.add("m_spTooth", m_spTooth);
}

Round20Fan::Round20Fan() : Round20Object(kSource) {
    m_members.add("m_spFan", m_spFan);
}
