/*
 * Builds a panel with a backdrop and a label, hands it to the director as its overlay and counts
 * it down. show() starts the countdown and frame() has to be called once per frame to fade and
 * finally remove the panel. A null panel_ and label_ mean that no notice is up.
 */
#include "shell/Notice.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"

namespace shell {
namespace {
constexpr float kFontSize = 28;
constexpr float kPadding = 18;
constexpr float kTopMargin = 24;
}  // namespace

Notice::Notice() = default;

// The overlay is cleared only if it is still this notice's panel, so one set by other code stays.
// The engine may already be gone by now, hence the check that it exists.
Notice::~Notice() {
    if (panel_ && engine::Engine::exists() &&
        engine::Engine::get().director().getOverlay() == panel_.get())
        engine::Engine::get().director().setOverlay({});
}

void Notice::show(const std::string& text) {
    auto& director = engine::Engine::get().director();
    const engine::Size design = director.getWinSize();
    label_ = engine::LabelTTF::create(text, "", kFontSize);
    const engine::Size size = label_->getContentSize();
    // Short texts still get a panel of at least 28 * 4 + 2 * 18 = 148 units.
    const float width = std::max(size.width, kFontSize * 4) + 2 * kPadding;
    const float height = size.height + 2 * kPadding;
    auto backdrop = engine::DrawNode::create();
    backdrop->drawPolygon({{0, 0}, {width, 0}, {width, height}, {0, height}},
                          {0.17f, 0.13f, 0.2f, 1}, 3, {1, 1, 1, 1});
    panel_ = engine::make<engine::Node>();
    panel_->setCascadeOpacityEnabled(true);
    panel_->addChild(backdrop);
    label_->setPosition(width / 2, height / 2);
    panel_->addChild(label_);
    panel_->setPosition((design.width - width) / 2, design.height - kTopMargin - height);
    director.setOverlay(panel_);
    framesLeft_ = kFrames;
}

void Notice::frame() {
    if (framesLeft_ <= 0)
        return;
    if (--framesLeft_ == 0) {
        engine::Engine::get().director().setOverlay({});
        panel_ = {};
        label_ = {};
    } else if (framesLeft_ < kFadeFrames) {
        // The first faded frame has 23 left and gives 255 * 23 / 24 = 244; the last has 1 left and
        // gives 10.
        panel_->setOpacity(static_cast<std::uint8_t>(255 * framesLeft_ / kFadeFrames));
    }
}

int Notice::opacity() const {
    return panel_ ? panel_->getOpacity() : 0;
}

std::string Notice::shown() const {
    return label_ ? label_->getString() : std::string();
}

}  // namespace shell
