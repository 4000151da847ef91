// The director's view of a render target: its frame size, or a fixed size without one (the
// headless modes: the size asked for with --size, the game's design size by default).
#pragma once

#include "AppDelegate.h"
#include "engine/director/GLView.h"
#include "engine/render/RenderTarget.h"

namespace shell {

class TargetView : public engine::GLView {
  public:
    explicit TargetView(engine::RenderTarget* target,
                        engine::Size fallback = AppDelegate::kDesignSize)
        : target_(target), fallback_(fallback) {}
    engine::Size frameSize() const override { return target_ ? target_->pixelSize() : fallback_; }

  private:
    engine::RenderTarget* target_;
    engine::Size fallback_;
};

}  // namespace shell
