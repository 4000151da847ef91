// The screen transition (eight frames that close or open the screen, then a callback) and the
// short shake of a node.
#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

/// Tag of the transition sprite in the scene it covers.
inline constexpr int kTransitionTag = 12032;
/// The sprite sheet that holds the transition's frames, loaded when the game starts.
inline constexpr const char* kTransitionSheet = "tps/transition.plist";

class EffectFunc {
  public:
    /// Loads the transition's sheet (when the game starts); a sheet that holds none of its
    /// frames is said here, once a run: later transitions play without it in silence.
    static void loadTransitionFrames();
    /// Covers `node` with the transition sprite (tag 12032, z-order 1000) and plays it: frames
    /// 1 to 8 close the screen, `reverse` plays 8 to 1 to open it; `callback` runs at the end.
    static void playAnimationTransition(engine::Node* node,
                                        engine::Ref<engine::FiniteTimeAction> callback,
                                        bool reverse);
    /// Shakes `node` for 0.28 s; it ends where it started.
    static void playShake(engine::Node* node);
};
