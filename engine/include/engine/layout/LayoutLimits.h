// The most that one layout read may hold: a file and the sub-layouts it embeds, together unless
// said otherwise. Every shipped layout stays far below each limit (its largest figure is given
// beside it); a read past one gives one error line naming the file and the limit, and no node
// (a sub-layout past one leaves an empty node in its place). With these, nothing that walks a
// node tree read from a layout can run out of stack, and no file can make the game hold more
// than a few megabytes or a frame's worth of time.
#pragma once

#include <cstdint>

namespace engine::limits {

inline constexpr std::uintmax_t kMostLayoutBytes = 1u << 20;  // layout text; shipped: 26 KB
inline constexpr int kMostNodeDepth = 64;  // nodes inside nodes, the root is 1; shipped: 5
// Brackets open at once in one file: room for the deepest nodes' children lists and keyframes.
inline constexpr int kMostLayoutNesting = 160;  // shipped: 13
inline constexpr int kMostNodes = 10000;        // shipped: 46
inline constexpr int kMostTimelines = 256;      // shipped: 11
inline constexpr int kMostKeyframes = 20000;    // with the callbacks and sounds; shipped: 216

}  // namespace engine::limits
