// Drawing 10,000 textured, rotated sprites offscreen: through the node tree and GlRenderer,
// and, as the limit, a plain loop that writes the same triangles into one vertex buffer and
// draws them with one call. Both wait with glFinish, so the GPU's work is counted.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "PlainGl.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/media/Texture2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Four vertices a sprite make 40,000, which 16-bit indices can still number. Above 16,384 sprites
// the casts to GLushort in the plain loop would wrap and quads would share wrong corners.
constexpr int kSprites = 10000;
constexpr int kSide = 32;
constexpr int kFrameWidth = 960, kFrameHeight = 640;  // pixels, a design unit to a pixel

// A round, soft-edged picture, premultiplied.
engine::Ref<engine::Texture2D> ballTexture() {
    // Four bytes a pixel, rows packed without padding.
    std::vector<std::uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Distances run from the middle of the pixel grid, 15.5, so the ball is symmetric.
            const float dx = x - kSide / 2.0f + 0.5f, dy = y - kSide / 2.0f + 0.5f;
            // Falls from nearly 1 at the centre to 0 at radius 16 and is negative in the corners,
            // hence the test below. At x = 0, y = 15 it is 1 - 240.5 / 256, about 0.06, giving
            // alpha 15.
            const float inside = 1 - (dx * dx + dy * dy) / (kSide * kSide / 4.0f);
            const auto alpha = static_cast<std::uint8_t>(inside > 0 ? 255 * inside : 0);
            std::uint8_t* p = &rgba[(y * kSide + x) * 4];
            p[0] = alpha;
            // Scaling alpha by x / kSide keeps the channel at or below alpha, as premultiplied
            // colour requires.
            p[1] = static_cast<std::uint8_t>(alpha * x / kSide);
            p[2] = static_cast<std::uint8_t>(alpha * y / kSide);
            p[3] = alpha;
        }
    }
    return engine::make<engine::Texture2D>("ball", kSide, kSide, std::move(rgba));
}

// Everything both variants share: the engine, the offscreen context and the sprites.
struct Bench {
    engine::Engine engine;
    std::unique_ptr<engine::OffscreenTarget> target =
        engine::OffscreenTarget::create(kFrameWidth, kFrameHeight);
    engine::Ref<engine::Texture2D> texture = ballTexture();
    engine::Ref<engine::Scene> scene = engine::Scene::create();

    // The sprites are made even when target is null; each benchmark has to test it before drawing.
    Bench() {
        if (target)
            engine.director().setFrameSize(target->pixelSize());  // the design area follows it
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = engine::Sprite::createWithTexture(texture);
            // Fixed arithmetic instead of random numbers gives both variants the same layout on
            // every run. Sprite 100 lands at x = 3700 % 960 = 820, y = 757 % 640 = 117, turned by
            // 1100 % 360 = 20 degrees.
            sprite->setPosition(static_cast<float>((i * 37) % kFrameWidth),
                                static_cast<float>((i * 53 / 7) % kFrameHeight));
            sprite->setRotation(static_cast<float>((i * 11) % 360));
            scene->addChild(sprite);
        }
    }
};

void BM_NodeTreeThroughGlRenderer(benchmark::State& state) {
    Bench bench;
    if (!bench.target) {
        state.SkipWithError("EGL gives no OpenGL ES 2.0 context");
        return;
    }
    bench.target->beginFrame();
    // Declared after bench, so it is destroyed while the target still exists.
    engine::GlRenderer renderer;
    for (auto _ : state) {
        bench.target->beginFrame();
        renderer.beginFrame(bench.engine.director());
        // The whole tree is walked again in every iteration, so traversal and transform work are
        // part of the time.
        bench.scene->visit(renderer, engine::AffineTransform::identity(), {});
        renderer.endFrame();
        glFinish();
    }
    state.counters["draw_calls"] = renderer.drawCallsLastFrame();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_NodeTreeThroughGlRenderer)->Unit(benchmark::kMillisecond);

void BM_PlainLoopOneDrawCall(benchmark::State& state) {
    Bench bench;
    if (!bench.target) {
        state.SkipWithError("EGL gives no OpenGL ES 2.0 context");
        return;
    }
    bench.target->beginFrame();
    // The sprites' world transforms, as the loop's input: it writes their corners itself.
    std::vector<engine::AffineTransform> transforms;
    // Read once before timing, so the loop pays for applying the matrices but not for deriving
    // them from position and rotation.
    for (const auto& child : bench.scene->getChildren()) {
        transforms.push_back(child->nodeToParentTransform());
    }
    const GLuint program = bench::plainTexturedProgram(kFrameWidth, kFrameHeight);
    GLuint texture = 0, vertexBuffer = 0, indexBuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bench.texture->pixels().data());
    std::vector<GLushort> indices;
    for (int quad = 0; quad < kSprites; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        // Two triangles share the edge between corners 1 and 2. Quad 1 gets 4, 5, 6 and 6, 5, 7.
        for (int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLushort>(first + corner));
    }
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    std::vector<engine::QuadVertex> vertices(kSprites * 4);
    // Reserves 800,000 bytes without filling them; 20 is the byte size of one QuadVertex and must
    // match its layout.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 20), nullptr,
                 GL_DYNAMIC_DRAW);
    glUseProgram(program);
    glEnable(GL_BLEND);
    // GL_ONE for the source because the picture's colours are already multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GLuint attribute : {0u, 1u, 2u})
        glEnableVertexAttribArray(attribute);
    // Position sits at byte 0, texture coordinates at 8 and colour at 16. Each call captures the
    // buffer bound to GL_ARRAY_BUFFER, so vertexBuffer has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<const void*>(16));
    glViewport(0, 0, kFrameWidth, kFrameHeight);

    const engine::Color4B white{255, 255, 255, 255};
    constexpr float side = kSide;
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        engine::QuadVertex* out = vertices.data();
        // Corners follow the order the indices expect. v runs against y: local y = 0 takes v = 1,
        // the last uploaded row. There must be no more transforms than kSprites, or out would run
        // past the vector.
        for (const engine::AffineTransform& t : transforms) {
            *out++ = {t.apply(engine::Vec2{0, 0}), {0, 1}, white};
            *out++ = {t.apply(engine::Vec2{side, 0}), {1, 1}, white};
            *out++ = {t.apply(engine::Vec2{0, side}), {0, 0}, white};
            *out++ = {t.apply(engine::Vec2{side, side}), {1, 0}, white};
        }
        // All vertices are sent again each frame, as if every sprite had moved.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * 20),
                        vertices.data());
        // With an element buffer bound, the null pointer means offset 0 in it.
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    // The GL objects are deleted here while bench still holds the context.
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}
BENCHMARK(BM_PlainLoopOneDrawCall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
