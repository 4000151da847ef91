// The director runs scenes: the scene stack, the frame loop and the view's geometry.
//
// Scene changes asked for during a frame (from a touch, an action's callback, a schedule) take
// effect between frames, after the actions and schedules ran: the scene whose code asked is
// never destroyed under it.
//
// A window draws a frame only when its picture may differ from the last one drawn: the clock,
// the actions and the schedules run every frame, but when no node changed what it shows, no
// action runs and the surface was not exposed or resized, the last picture stays on screen
// (needsRedraw).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

class GLView;
class Node;
class Renderer;
class Scene;

class Director {
  public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- the scene stack -------------------------------------------------------------------
    void runWithScene(Ref<Scene> scene);
    void pushScene(Ref<Scene> scene);
    void popScene();
    void replaceScene(Ref<Scene> scene);
    /// Ends the application: the stack is emptied between frames and isEnded() turns true.
    void end();
    bool isEnded() const { return ended_; }

    /// The scene on the stage (the one below a running transition until it finishes).
    Scene* getRunningScene() const { return running_.get(); }
    size_t sceneStackSize() const { return stack_.size(); }
    const std::vector<Ref<Scene>>& sceneStack() const { return stack_; }

    // --- the frame loop ----------------------------------------------------------------------
    /// Runs one frame of `dt` seconds: actions, schedules, then the scene change, then drawing
    /// into `renderer` when one is given. Does nothing but apply the scene change while stopped.
    void drawFrame(float dt, Renderer* renderer);
    /// The same frame without drawing; a window then draws only when needsRedraw().
    void stepFrame(float dt);
    /// Draws the running scene as it is now, without advancing time (screenshots).
    void renderFrame(Renderer& renderer);
    /// A node drawn over every scene in design coordinates (a shell's short notices). It is
    /// part of no scene, so it stays through scene changes and takes no touches; null: none.
    void setOverlay(Ref<Node> overlay);
    Node* getOverlay() const { return overlay_.get(); }
    /// True when a frame drawn now could differ from the last one drawn: a node changed what it
    /// shows, an action runs, the scene changed, or the picture was asked for (setNeedsRedraw).
    bool needsRedraw() const;
    /// Asks for the next frame to be drawn whatever changed (the window was exposed, resized or
    /// came back from the background).
    void setNeedsRedraw();
    /// Frames drawn so far by renderFrame (and drawFrame with a renderer).
    std::uint64_t drawnFrames() const { return drawnFrames_; }
    /// Told of every scene that enters the stage (the event log).
    using SceneObserver = std::function<void(Scene& scene)>;
    void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Stops and restarts the frame loop (background and foreground).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// The game's description has the launch turn the frame-statistics display off; this
    /// director draws no statistics, so there is nothing to turn on or off.
    void setDisplayStats(bool /*display*/) {}
    /// Frames run so far.
    std::uint64_t totalFrames() const { return totalFrames_; }

    // --- the view ----------------------------------------------------------------------------
    /// Attaches the surface the game is drawn into; its size becomes the frame size.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    /// The window's (or offscreen target's) size in pixels.
    void setFrameSize(Size pixels);
    /// Pixels per design unit of the letterboxed design area on the frame.
    float framePixelsPerDesignUnit() const;
    /// The screen's pixels per design unit, which the shell sets from its drawable (the
    /// window's framebuffer, the page's canvas with its device pixel ratio): pictures come from
    /// the double set and text is rasterised at twice its size from 1.5 up. 1 by default.
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScale_; }
    Size getFrameSize() const { return frameSize_; }
    /// The design area the game lays its scenes out in, which the game gives at start-up. It is
    /// shown whole on the frame (the show-all policy, the only one): uniformly scaled, centred,
    /// with borders where the aspect ratios differ. Until it is given, the design area is the
    /// frame, a unit to a pixel.
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return design_; }
    /// The design area's size (all of it is visible).
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {}; }
    /// The letterboxed viewport inside the frame, in pixels (origin bottom-left).
    Rect getViewport() const { return viewport_; }
    /// Converts a window point (pixels, origin top-left) to design coordinates (origin
    /// bottom-left).
    Vec2 convertToGL(Vec2 windowPoint) const;

  private:
    void setNextScene();
    /// The running scene leaves the stage and is cleaned up.
    void leaveStage();
    void updateViewport();

    std::vector<Ref<Scene>> stack_;
    Ref<Scene> running_;
    Ref<Scene> next_;
    Ref<Node> overlay_;
    bool sendCleanupToScene_ = false;
    bool purgeRequested_ = false;
    bool ended_ = false;

    bool animating_ = true;
    double animationInterval_ = 1.0 / 60;
    std::uint64_t totalFrames_ = 0;
    std::uint64_t drawnFrames_ = 0;
    float contentScale_ = 1;

    SceneObserver sceneObserver_;
    GLView* view_ = nullptr;
    Size frameSize_;
    Size design_;
    bool designGiven_ = false;
    Rect viewport_;
};

}  // namespace engine
