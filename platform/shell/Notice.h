// A short line of text over whatever scene runs ("Sound off"), gone again after a moment: the
// director's overlay, so scene changes leave it be and it takes no touches.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine

namespace shell {

class Notice {
  public:
    /// How many frames of the fixed clock a notice stays.
    static constexpr int kFrames = 90;
    /// The last frames of those, in which the notice fades out.
    static constexpr int kFadeFrames = 24;

    Notice();
    ~Notice();
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    /// Shows `text` at the top of the design area for kFrames frames, replacing any notice.
    void show(const std::string& text);
    /// One frame went by; the notice fades at the end of its time, then goes.
    void frame();
    /// The text shown now, or "" when none.
    std::string shown() const;
    /// How opaque the notice is now (255 while it stays, down to 0 as it fades; 0 when none).
    int opacity() const;

  private:
    engine::Ref<engine::Node> panel_;
    engine::Ref<engine::LabelTTF> label_;
    int framesLeft_ = 0;
};

}  // namespace shell
