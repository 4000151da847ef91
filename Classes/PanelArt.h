// Where text may go on the game's panel picture "image/overback.png" (the result panel, the
// tip panel and the message box): on its blue board, clear of the board's edges.
#pragma once

#include <algorithm>

#include "engine/core/Geometry.h"

/// The panel picture.
inline constexpr const char* kPanelPicture = "image/overback.png";
/// The blue board inside the panel's yellow frame, inside its outline, in the panel's own
/// coordinates (560 x 400, origin bottom-left).
inline constexpr engine::Rect kPanelBoard{32, 38, 496, 332};
/// How far text keeps from the board's edges.
inline constexpr float kPanelTextMargin = 16;
/// The part of the panel where text may go.
inline constexpr engine::Rect kPanelTextArea{
    kPanelBoard.minX() + kPanelTextMargin, kPanelBoard.minY() + kPanelTextMargin,
    kPanelBoard.size.width - 2 * kPanelTextMargin, kPanelBoard.size.height - 2 * kPanelTextMargin};

/// The largest scale, at most 1, at which a text of `size` centred on `centre` (in the panel's
/// coordinates) stays inside the text area.
inline float scaleToFitPanel(engine::Size size, engine::Vec2 centre) {
    float scale = 1;
    const float halfWidth =
        std::min(centre.x - kPanelTextArea.minX(), kPanelTextArea.maxX() - centre.x);
    const float halfHeight =
        std::min(centre.y - kPanelTextArea.minY(), kPanelTextArea.maxY() - centre.y);
    if (size.width > 0)
        scale = std::min(scale, 2 * halfWidth / size.width);
    if (size.height > 0)
        scale = std::min(scale, 2 * halfHeight / size.height);
    return std::max(scale, 0.0f);
}
