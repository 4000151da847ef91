/*
 * Builds both candidate paths, then one flag picks: "Round9" gives ccb/Round9_960x640.ccbi when it
 * is false.
 */
#include "SceneFactory.h"

#include "IPad_UI.h"

std::string layoutPathFor(const std::string& className) {
    const std::string plain = "ccb/" + className + ".ccbi";
    const std::string wide = "ccb/" + className + "_960x640.ccbi";
    return IPad_UI::_bIphone5 ? plain : wide;
}
