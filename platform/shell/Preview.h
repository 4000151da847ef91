// The artists' loop: load any layout file, optionally run one of its timelines for a while,
// and write what it shows to a PNG.
#pragma once

#include <functional>
#include <string>

namespace shell {

class GameHost;

struct PreviewRequest {
    std::string layout;    // "ccb/Round1_960x640.ccbi"
    std::string timeline;  // empty: the layout as read (its autoplay timeline at time 0)
    double seconds = 0;    // how long the timeline runs before the picture
    std::string output;    // the PNG to write
};

/// Draws the layout; returns the process status (0 written, 2 when it cannot be read or drawn).
int previewLayout(const PreviewRequest& request,
                  const std::function<bool(const std::string& png, std::string* why)>& screenshot);

/// The --preview run mode: draws the options' layout offscreen into the options' PNG.
int runPreview(GameHost& host);

}  // namespace shell
