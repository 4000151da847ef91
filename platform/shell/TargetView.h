// The director's view of a render target: its frame size, or the design size without one.
#pragma once

#include "engine/director/GLView.h"
#include "engine/render/RenderTarget.h"

namespace shell {

class TargetView : public engine::GLView {
  public:
    explicit TargetView(engine::RenderTarget* target) : target_(target) {}
    engine::Size frameSize() const override {
        return target_ ? target_->pixelSize() : engine::Size{960, 640};
    }

  private:
    engine::RenderTarget* target_;
};

}  // namespace shell
