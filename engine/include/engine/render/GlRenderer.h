// The OpenGL ES 2.0 renderer: what the node tree draws ends up here as batched triangles.
//
// Contents
//   - frame: beginFrame() sets the letterboxed viewport and clears, endFrame() flushes
//   - quads: consecutive quads of one texture and blend mode go out in one draw call
//   - polygons: convex fills with an optional border (colour layers, draw nodes)
//   - clipping: nested stencil masks, inverted masks and an alpha threshold
//   - textures: uploaded on first draw, freed when their Texture2D dies
//   - recording: an optional list of every quad and triangle drawn (benchmarks replay it)
//
// The renderer works in the GL context that is current when it is made (a RenderTarget's) and
// must be destroyed while that context is still current. Only one exists at a time. A frame:
//
//   target.beginFrame();
//   renderer.beginFrame(director);
//   director.drawFrame(dt, &renderer);
//   renderer.endFrame();
//   target.endFrame();  // a screenshot goes just before this
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Director;

/// One quad as the renderer was given it: its GL texture, blend mode and corners.
struct RecordedQuad {
    std::uint32_t texture = 0;
    BlendMode blend = BlendMode::Normal;
    QuadVertex corners[4];
};

/// One filled triangle of a polygon or its border; the colour is premultiplied.
struct RecordedTriangle {
    Vec2 corners[3];
    Color4F color;
};

/// What the renderer put on screen while recording (stencil masks are left out).
struct FrameRecording {
    std::vector<RecordedQuad> quads;
    std::vector<RecordedTriangle> triangles;
};

class GlRenderer final : public Renderer, private TextureBackend {
  public:
    /// Builds the shaders and buffers in the current GL context; check isReady() after.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders could not be built (the error was logged); nothing is drawn then.
    bool isReady() const { return ready_; }

    /// Starts a frame on a framebuffer of `framePixels`: the design area of `designSize`
    /// (y up) maps onto `viewport` (pixels, origin bottom-left); everything is cleared black.
    void beginFrame(Size framePixels, Rect viewport, Size designSize);
    /// Starts a frame with the director's frame size, viewport and design size.
    void beginFrame(const Director& director);
    /// Sends what is still batched; the frame is complete in the framebuffer after this.
    void endFrame();

    /// Frees each picture's pixels in memory once they are uploaded, halving what textures
    /// cost. Only for a renderer that lives as long as the textures it draws (the game's one
    /// renderer): a later renderer could not upload them again.
    void setReleasePixelsOnUpload(bool release) { releasePixelsOnUpload_ = release; }

    /// Draw calls issued during the last complete frame.
    int drawCallsLastFrame() const { return lastFrameDrawCalls_; }

    /// Appends everything drawn on screen from now on to `recording`; null stops recording.
    void setRecorder(FrameRecording* recording) { recorder_ = recording; }

    void drawQuad(const Texture2D& texture, const QuadVertex (&corners)[4],
                  BlendMode blend) override;
    void drawPolygon(const Vec2* points, int count, Color4F fill, float borderWidth,
                     Color4F border) override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void endStencil() override;
    void popStencil() override;

    /// Most quads one draw call takes (16-bit indices).
    static constexpr int kMaxQuadsPerBatch = 16384;
    /// Clipping nodes that can nest; deeper ones draw unclipped (with one error line).
    static constexpr int kMaxStencilDepth = 8;

  private:
    struct Program {
        std::uint32_t id = 0;
        int scaleOffset = -1;  // uniform: design units to clip space
    };
    struct StencilLevel {
        bool inverted = false;
        bool active = false;  // false beyond kMaxStencilDepth
    };

    bool buildPrograms();
    void flushQuads();
    void useProgram(const Program& program);
    void setBlend(BlendMode blend);
    void applyStencilTest();
    std::uint32_t textureHandle(const Texture2D& texture);
    void drawColoredTriangles(const Vec2* points, int count, std::uint32_t mode, Color4F color);
    void buildBorder(const Vec2* points, int count, float width);
    void releaseTextureHandle(std::uint32_t handle) override;

    bool releasePixelsOnUpload_ = false;
    bool ready_ = false;
    Program textured_;
    Program texturedUntinted_;   // for batches whose every corner is opaque white
    Program texturedAlphaTest_;  // discards pixels at or below the stencil's alpha threshold
    int alphaCutoffUniform_ = -1;
    Program colored_;
    int colorUniform_ = -1;
    const Program* currentProgram_ = nullptr;
    float scaleOffset_[4] = {1, 1, 0, 0};

    // A vertex buffer that one draw of the frame fills; the frame's n-th draw always takes
    // the n-th, so no buffer is written while the GPU may still read it for this frame.
    struct StreamBuffer {
        std::uint32_t id = 0;
        size_t capacity = 0;  // in bytes
    };
    /// Binds the frame's next stream buffer as the vertex buffer and fills it with `bytes`.
    void uploadVertices(const void* data, size_t bytes);

    std::uint32_t indexBuffer_ = 0;            // prebuilt indices of kMaxQuadsPerBatch quads
    std::vector<StreamBuffer> streamBuffers_;  // grows to the busiest frame's draws
    size_t streamCursor_ = 0;                  // stream buffers already used this frame
    std::vector<QuadVertex> batch_;
    std::uint32_t batchTexture_ = 0;
    BlendMode batchBlend_ = BlendMode::Normal;
    bool batchUntinted_ = true;
    std::vector<Vec2> polygonScratch_;

    bool blendKnown_ = false;
    BlendMode blend_ = BlendMode::Normal;
    StencilLevel stencil_[kMaxStencilDepth + 1];
    int stencilDepth_ = 0;
    bool drawingStencil_ = false;
    float stencilAlphaThreshold_ = 1;

    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    FrameRecording* recorder_ = nullptr;

    // Textures uploaded by this renderer, so that their handles can be cleared when it dies.
    std::unordered_map<std::uint32_t, WeakRef<Texture2D>> uploaded_;
};

}  // namespace engine
