// The director's view of a render target: its frame size, or the game's design size without one
// (the headless modes).
#pragma once

#include "AppDelegate.h"
#include "engine/director/GLView.h"
#include "engine/render/RenderTarget.h"

namespace shell {

class TargetView : public engine::GLView {
  public:
    explicit TargetView(engine::RenderTarget* target) : target_(target) {}
    engine::Size frameSize() const override {
        return target_ ? target_->pixelSize() : AppDelegate::kDesignSize;
    }

  private:
    engine::RenderTarget* target_;
};

}  // namespace shell
