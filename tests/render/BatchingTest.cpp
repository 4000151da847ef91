// Batching and the renderer's life: how many draw calls a frame takes, that a repeated frame
// allocates nothing, and that textures go to the GPU once and leave with their Texture2D.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "RenderFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// Counts heap allocations while a test asks for it: the whole program's plain operator new,
// with every form of it replaced so that each allocation and its release stay a pair.
namespace {
// Both are atomic because operator new can be called from any thread of the program.
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};

// Returns null when memory runs out, which the nothrow forms pass on to their callers. A request
// for 0 bytes becomes 1, since malloc(0) may return null and that would look like a failure.
void* countedAllocation(std::size_t size) {
    if (countingAllocations)
        ++allocations;
    return std::malloc(size ? size : 1);
}
// The throwing forms must never return null, so running out of memory ends the program here.
void* checkedAllocation(std::size_t size) {
    void* memory = countedAllocation(size);
    if (!memory)
        std::abort();
    return memory;
}
}  // namespace

// Replaces the operator for the whole test program, including the engine and the standard
// library's containers. Memory that C code takes directly from malloc is not counted.
void* operator new(std::size_t size) {
    return checkedAllocation(size);
}
void* operator new[](std::size_t size) {
    return checkedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
// Every release goes to free because every allocation above comes from malloc; the two must change
// together.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
// The size that the compiler passes is not needed, as free finds it by itself.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace render_test {
namespace {

using engine::Node;
using engine::Ref;
using engine::Sprite;

// Deals the textures out in turn, so neighbours differ whenever more than one is given; the list
// must not be empty. Rows hold 40 sprites, 20 apart: number 85 lands at x = 20 + 5 * 20 = 120, y =
// 20 + 2 * 20 = 60, turned by 595 % 360 = 235 degrees.
Ref<Node> rowOfSprites(const std::vector<Ref<engine::Texture2D>>& textures, int count) {
    auto root = Node::create();
    for (int i = 0; i < count; ++i) {
        auto sprite = Sprite::createWithTexture(textures[static_cast<size_t>(i) % textures.size()]);
        sprite->setPosition(20.0f + (i % 40) * 20.0f, 20.0f + (i / 40) * 20.0f);
        sprite->setRotation(static_cast<float>(i * 7 % 360));
        root->addChild(sprite);
    }
    return root;
}

TEST_F(RenderTest, SpritesOfOneTextureTakeOneDrawCallAndAlternatingTexturesOneEach) {
    const auto red = solidTexture(kRed), green = solidTexture(kGreen);
    struct Case {
        const char* name;
        std::vector<Ref<engine::Texture2D>> textures;
        int sprites;
        int drawCalls;
    };
    // With alternating textures each sprite differs from the one before, so 500 sprites need 500
    // calls. One quad more than a batch holds spills into a second call even though the texture
    // stays the same.
    const Case cases[] = {
        {"one texture", {red}, 500, 1},
        {"alternating textures", {red, green}, 500, 500},
        {"one texture beyond a batch", {red}, engine::GlRenderer::kMaxQuadsPerBatch + 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = rowOfSprites(c.textures, c.sprites);
        drawFrame(*root);
        EXPECT_EQ(renderer_->drawCallsLastFrame(), c.drawCalls);
    }
}

TEST_F(RenderTest, BlendModeChangeAndPolygonsSplitTheBatch) {
    const auto texture = solidTexture(kRed);
    auto root = rowOfSprites({texture}, 4);
    auto& children = root->getChildren();
    // The third of four sprites, so the row splits into two normal, one additive and one normal.
    // The cast holds because rowOfSprites adds nothing but sprites.
    static_cast<Sprite*>(children[2].get())->setBlendMode(engine::BlendMode::Additive);
    drawFrame(*root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 3);  // normal, additive, normal

    // The final sprite matches the fourth in texture and blend mode, but the layer drawn between
    // them keeps the two from sharing a call.
    root->addChild(engine::LayerColor::create({0, 0, 255, 255}, 10, 10));
    root->addChild(Sprite::createWithTexture(texture));
    drawFrame(*root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 5);  // ... then the layer, then the last sprite
}

TEST_F(RenderTest, TintedSpritesShareTheBatchOfPlainOnesAndKeepTheirTint) {
    // Plain white batches draw without the vertex colour; one tinted quad in the middle of the
    // batch must bring it back for the whole batch, and a later plain frame stays plain.
    const auto white = solidTexture(kWhite);
    const struct {
        const char* name;
        engine::Color3B color;
        std::uint8_t opacity;
        // What the middle sprite should look like over the black background: white at opacity 128
        // comes out as grey 128.
        Color4B shown;
    } cases[] = {
        {"colour", {255, 0, 0}, 255, kRed},
        {"opacity", {255, 255, 255}, 128, {128, 128, 128, 255}},
        {"none", {255, 255, 255}, 255, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Node::create();
        for (int i = 0; i < 3; ++i) {
            auto sprite = Sprite::createWithTexture(white);
            // Centres at 50, 90 and 130 keep the 16-pixel sprites apart, so each sample below
            // reads one sprite alone.
            sprite->setPosition(50.0f + 40.0f * static_cast<float>(i), 50);
            if (i == 1) {
                sprite->setColor(c.color);
                sprite->setOpacity(c.opacity);
            }
            root->addChild(sprite);
        }
        const auto frame = drawFrame(*root);
        // A tint must travel with the quad's vertices; if it were a setting of the whole batch,
        // the middle sprite would split the row into three calls.
        EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
        EXPECT_TRUE(colorNear(frame, 50, 50, kWhite));
        EXPECT_TRUE(colorNear(frame, 90, 50, c.shown));
        EXPECT_TRUE(colorNear(frame, 130, 50, kWhite));
    }
}

TEST_F(RenderTest, RepeatedFrameAllocatesNothing) {
    auto root = rowOfSprites({solidTexture(kRed), solidTexture(kGreen)}, 300);
    root->addChild(engine::LayerColor::create({0, 0, 255, 128}, 100, 100));
    drawFrame(*root);  // uploads, buffers grow
    drawFrame(*root);

    // The frame's steps are written out instead of calling drawFrame, so that the count covers
    // only the renderer and the visit, not the picture drawFrame returns.
    target_->beginFrame();
    allocations = 0;
    countingAllocations = true;
    renderer_->beginFrame(engine_.director());
    root->visit(*renderer_, engine::AffineTransform::identity(), {});
    renderer_->endFrame();
    // Counting stops before the check, because the test framework may allocate memory of its own.
    countingAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
}

TEST_F(RenderTest, TextureIsUploadedOnceAndFreedWhenItDies) {
    auto texture = solidTexture(kRed);
    // A handle of 0 means not uploaded yet: creating a texture does not touch the GPU, the first
    // draw does.
    EXPECT_EQ(texture->backendHandle(), 0u);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50, 50);
    drawFrame(*sprite);
    const std::uint32_t handle = texture->backendHandle();
    EXPECT_NE(handle, 0u);
    drawFrame(*sprite);
    // An unchanged handle shows that the second frame reused the upload.
    EXPECT_EQ(texture->backendHandle(), handle);

    // A texture made after the first died may get the same GL name; it must show its own pixels.
    sprite = nullptr;
    // The sprite and this variable both held the texture, so it dies only after both have let go.
    texture = nullptr;
    auto next = Sprite::createWithTexture(solidTexture(kBlue));
    next->setPosition(50, 50);
    EXPECT_TRUE(colorNear(drawFrame(*next), 50, 50, kBlue));
}

TEST_F(RenderTest, TexturesOutlivingTheRendererAreUploadedAgainByTheNext) {
    auto sprite = Sprite::createWithTexture(solidTexture(kGreen));
    sprite->setPosition(50, 50);
    drawFrame(*sprite);
    EXPECT_NE(sprite->getTexture()->backendHandle(), 0u);
    renderer_.reset();
    // The sprite keeps the texture alive past its renderer. The handle must return to 0, since
    // that marks the texture as needing an upload; a leftover number would name an object of the
    // old renderer.
    EXPECT_EQ(sprite->getTexture()->backendHandle(), 0u);
    renderer_ = std::make_unique<engine::GlRenderer>();
    EXPECT_TRUE(colorNear(drawFrame(*sprite), 50, 50, kGreen));
}

TEST_F(RenderTest, RecorderReceivesEveryQuadInDrawingOrderAndPolygonTrianglesUntilItIsCleared) {
    const auto red = solidTexture(kRed), green = solidTexture(kGreen);
    auto root = rowOfSprites({red, green}, 3);
    auto* additive = static_cast<Sprite*>(root->getChildren()[1].get());
    additive->setBlendMode(engine::BlendMode::Additive);
    root->addChild(engine::LayerColor::create({0, 0, 255, 128}, 10, 20));
    engine::FrameRecording recording;
    renderer_->setRecorder(&recording);
    drawFrame(*root);

    // The colour layer: two triangles of its rectangle, in its premultiplied colour.
    ASSERT_EQ(recording.triangles.size(), 2u);
    float area = 0;
    for (const engine::RecordedTriangle& triangle : recording.triangles) {
        const engine::Vec2 u = triangle.corners[1] - triangle.corners[0];
        const engine::Vec2 v = triangle.corners[2] - triangle.corners[0];
        // Half the cross product of two edges is a triangle's area, and the absolute value makes
        // the winding irrelevant. The 10 x 20 layer gives two halves of 100, so the sum is 200
        // whichever diagonal splits it.
        area += std::abs(u.x * v.y - u.y * v.x) / 2;
        EXPECT_NEAR(triangle.color.b, 128.0f / 255, 0.01f);  // full blue at half opacity
        EXPECT_NEAR(triangle.color.a, 128.0f / 255, 0.01f);
    }
    EXPECT_NEAR(area, 200.0f, 0.01f);
    // A reference, not a copy, so that the size check at the end sees any quad recorded after the
    // recorder was removed.
    const auto& quads = recording.quads;

    ASSERT_EQ(quads.size(), 3u);
    // The handles can be read only after the frame, because they are 0 until the textures have
    // been drawn once.
    const std::uint32_t expectedTextures[] = {red->backendHandle(), green->backendHandle(),
                                              red->backendHandle()};
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[i].texture, expectedTextures[i]);
        EXPECT_EQ(quads[i].blend, i == 1 ? engine::BlendMode::Additive : engine::BlendMode::Normal);
        // The sprites are 16 wide and rotated about their centre at (20 + 20 i, 20).
        const engine::Vec2 a = quads[i].corners[0].position, d = quads[i].corners[3].position;
        // Corners 0 and 3 are diagonally opposite, so their midpoint is the sprite's centre and
        // their distance the diagonal, 16 * sqrt(2) or about 22.6. Rotation changes neither, so
        // the checks hold for each sprite's own angle.
        EXPECT_NEAR((a.x + d.x) / 2, 20.0f + 20.0f * static_cast<float>(i), 0.01f);
        EXPECT_NEAR((a.y + d.y) / 2, 20.0f, 0.01f);
        EXPECT_NEAR((d - a).length(), 16.0f * std::sqrt(2.0f), 0.01f);
    }

    // The renderer holds only a pointer to the recording, which is a local, so it has to be
    // detached before the test returns.
    renderer_->setRecorder(nullptr);
    drawFrame(*root);
    EXPECT_EQ(quads.size(), 3u);
    EXPECT_EQ(recording.triangles.size(), 2u);
}

TEST_F(RenderTest, PixelsReleasedOnUploadStillDrawEveryFrame) {
    renderer_->setReleasePixelsOnUpload(true);
    auto texture = solidTexture(kGreen);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50, 50);
    EXPECT_TRUE(colorNear(drawFrame(*sprite), 50, 50, kGreen));
    EXPECT_TRUE(texture->pixels().empty());
    // The size must come from the dimensions, not from the emptied pixel buffer: a 16 x 16 texture
    // still counts as 1024 bytes.
    EXPECT_EQ(texture->memoryBytes(),
              static_cast<size_t>(texture->pixelsWide()) * texture->pixelsHigh() * 4);
    // With the pixels gone there is nothing left to upload again, so this frame can be green only
    // if the first upload is still in use.
    EXPECT_TRUE(colorNear(drawFrame(*sprite), 50, 50, kGreen));
}

}  // namespace
}  // namespace render_test
