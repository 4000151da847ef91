/*
 * Draws textured quads and flat-coloured polygons with OpenGL ES 2.0, clipped by nested stencil
 * shapes. Between beginFrame and endFrame, quads that share a texture and a blend mode gather in
 * one batch, which flushQuads sends as a single draw call. Whatever would change the order or the
 * state of waiting quads, such as a polygon, a stencil step or the release of their texture,
 * flushes them first. A clip runs as beginStencil, the shape, endStencil, the children,
 * popStencil. Textures are uploaded when first drawn and then keep their GL name. If the programs
 * or buffers cannot be made, ready_ stays false and the draw calls do nothing.
 */
#include "engine/render/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/media/Texture2D.h"

namespace engine {
namespace {

// The vertex layout the GPU reads is QuadVertex itself, so quads are copied as they come.
static_assert(sizeof(QuadVertex) == 20, "QuadVertex must stay two float pairs and four bytes");
// flushQuads describes these fields to GL as two floats, two floats and four bytes, so a change of
// type or order here needs the same change there.
static_assert(offsetof(QuadVertex, texCoord) == 8 && offsetof(QuadVertex, color) == 16);

// The locations are fixed and shared by all the programs, so the vertex arrays are set up the same
// way whichever program draws.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;

// UNTINTED leaves out the vertex colour: every pixel of a software rasterizer pays for
// interpolating and multiplying it, and most sprites are drawn plain white.
constexpr const char* kTexturedVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec4 u_scaleOffset;
varying vec2 v_texCoord;
#ifndef UNTINTED
attribute vec4 a_color;
varying vec4 v_color;
#endif
void main() {
    gl_Position = vec4(a_position * u_scaleOffset.xy + u_scaleOffset.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
#ifndef UNTINTED
    v_color = a_color;
#endif
}
)";

// UNTINTED is tested first and has no alpha test, so the two defines are not meant to be combined.
// The alpha test discards pixels at or below the cutoff, which keeps them from marking the
// stencil.
constexpr const char* kTexturedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
#ifdef UNTINTED
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
#else
varying vec4 v_color;
#ifdef ALPHA_TEST
uniform float u_alphaCutoff;
#endif
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
#ifdef ALPHA_TEST
    if (color.a <= u_alphaCutoff) discard;
#endif
    gl_FragColor = color;
}
#endif
)";

constexpr const char* kColoredVertexShader = R"(
attribute vec2 a_position;
uniform vec4 u_scaleOffset;
void main() {
    gl_Position = vec4(a_position * u_scaleOffset.xy + u_scaleOffset.zw, 0.0, 1.0);
}
)";

// The colour is written as it comes, so the caller has to premultiply it.
constexpr const char* kColoredFragmentShader = R"(
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

// GL names belong to the context, and the textures keep one renderer's: one renderer at a time.
bool rendererExists = false;

GLuint compileShader(GLenum kind, const char* prelude, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // GL joins the two strings into one source, so a define in the prelude comes ahead of the
    // shader's #ifdef lines. A prelude must end with a newline of its own.
    const char* parts[2] = {prelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        logError("renderer: a shader does not compile: %s", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const char* prelude, const char* vertexSource, const char* fragmentSource) {
    // Both shaders are compiled before either result is looked at, so errors in both reach the log
    // in one run.
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, prelude, vertexSource);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, prelude, fragmentSource);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Locations take effect only when the program is linked, so they are bound first. Binding
        // a name that the shader lacks, such as a_color in the untinted one, is allowed.
        glBindAttribLocation(program, kPositionAttribute, "a_position");
        glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
        glBindAttribLocation(program, kColorAttribute, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char message[512] = {};
            glGetProgramInfoLog(program, sizeof message, nullptr, message);
            logError("renderer: a shader program does not link: %s", message);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader attached to a program is only marked for deletion and lives on until the program
    // goes, so this is right after success and failure alike.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    return program;
}

Color4F premultiplied(Color4F c) {
    // Orange at half opacity, (1, 0.5, 0, 0.5), becomes (0.5, 0.25, 0, 0.5), the form setBlend
    // expects.
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Twice the signed area: positive when the points turn counter-clockwise.
float signedArea2(const Vec2* points, int count) {
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        // The modulo joins the last point back to the first. The unit square (0,0), (1,0), (1,1),
        // (0,1) sums to 2, twice its area.
        const Vec2 a = points[i], b = points[(i + 1) % count];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

GlRenderer::GlRenderer() {
    assert(!rendererExists && "only one GlRenderer may exist at a time");
    rendererExists = true;
    if (!buildPrograms())
        return;

    glGenBuffers(1, &indexBuffer_);
    // The indices are the same for every batch, so they are built once for the largest one. Quad 1
    // gets 4, 5, 6, 6, 5, 7. Indices are 16 bits wide, so kMaxQuadsPerBatch times 4 must not pass
    // 65536.
    std::vector<GLushort> indices(static_cast<size_t>(kMaxQuadsPerBatch) * 6);
    for (int quad = 0; quad < kMaxQuadsPerBatch; ++quad) {
        // Corners come bottom-left, bottom-right, top-left, top-right: two triangles.
        const auto first = static_cast<GLushort>(quad * 4);
        GLushort* out = &indices[static_cast<size_t>(quad) * 6];
        out[0] = first;
        out[1] = static_cast<GLushort>(first + 1);
        out[2] = static_cast<GLushort>(first + 2);
        out[3] = static_cast<GLushort>(first + 2);
        out[4] = static_cast<GLushort>(first + 1);
        out[5] = static_cast<GLushort>(first + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    batch_.reserve(1024);
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_)
        logError("renderer: the GL context refused the renderer's buffers");
}

// The GL context must still be current here, because names are deleted in it.
GlRenderer::~GlRenderer() {
    for (auto& [handle, texture] : uploaded_) {
        // A texture that outlives the renderer has its handle cleared, so it does not go on
        // carrying a name that is about to be deleted.
        if (Texture2D* alive = texture.get())
            alive->setBackendHandle(0, nullptr);
        const GLuint id = handle;
        glDeleteTextures(1, &id);
    }
    uploaded_.clear();
    for (const StreamBuffer& buffer : streamBuffers_) {
        const GLuint id = buffer.id;
        glDeleteBuffers(1, &id);
    }
    const GLuint indices = indexBuffer_;
    glDeleteBuffers(1, &indices);
    for (const Program* program :
         {&textured_, &texturedUntinted_, &texturedAlphaTest_, &colored_}) {
        if (program->id)
            glDeleteProgram(program->id);
    }
    rendererExists = false;
}

bool GlRenderer::buildPrograms() {
    textured_.id = linkProgram("", kTexturedVertexShader, kTexturedFragmentShader);
    texturedUntinted_.id =
        linkProgram("#define UNTINTED 1\n", kTexturedVertexShader, kTexturedFragmentShader);
    texturedAlphaTest_.id =
        linkProgram("#define ALPHA_TEST 1\n", kTexturedVertexShader, kTexturedFragmentShader);
    colored_.id = linkProgram("", kColoredVertexShader, kColoredFragmentShader);
    // Programs that did link keep their ids after a failure, and the destructor deletes them.
    if (!textured_.id || !texturedUntinted_.id || !texturedAlphaTest_.id || !colored_.id)
        return false;
    for (Program* program : {&textured_, &texturedUntinted_, &texturedAlphaTest_, &colored_}) {
        program->scaleOffset = glGetUniformLocation(program->id, "u_scaleOffset");
        // glUniform1i writes to the program in use, so each one is selected before its sampler is
        // set to texture unit 0. The flat-coloured program has no sampler and reports -1.
        glUseProgram(program->id);
        const GLint sampler = glGetUniformLocation(program->id, "u_texture");
        if (sampler >= 0)
            glUniform1i(sampler, 0);
    }
    alphaCutoffUniform_ = glGetUniformLocation(texturedAlphaTest_.id, "u_alphaCutoff");
    colorUniform_ = glGetUniformLocation(colored_.id, "u_color");
    return true;
}

// --- frame -------------------------------------------------------------------------------------

void GlRenderer::beginFrame(const Director& director) {
    beginFrame(director.getFrameSize(), director.getViewport(), director.getDesignResolutionSize());
}

void GlRenderer::beginFrame(Size framePixels, Rect viewport, Size designSize) {
    batch_.clear();
    // The stream buffers are reused from the first one on in each frame.
    streamCursor_ = 0;
    drawCalls_ = 0;
    stencilDepth_ = 0;
    drawingStencil_ = false;
    // Forgetting the blend mode and the program makes the first draw set both again, whatever was
    // done to the GL state between frames.
    blendKnown_ = false;
    currentProgram_ = nullptr;

    // The scissor test and the write masks also limit glClear, so they are reset before the clear
    // below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // flipped and mirrored nodes turn their triangles round
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glViewport(0, 0, static_cast<GLsizei>(framePixels.width),
               static_cast<GLsizei>(framePixels.height));
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // Only the colour: each clipping node clears its own stencil bit as it opens, and a
    // software rasterizer pays milliseconds for clearing a packed depth-stencil buffer.
    glClear(GL_COLOR_BUFFER_BIT);

    // The edges are rounded rather than the size, so areas that share an edge meet without a gap.
    // From 10.4 to 110.8 gives 10 to 111, a width of 101.
    const auto left = static_cast<GLint>(std::lround(viewport.minX()));
    const auto bottom = static_cast<GLint>(std::lround(viewport.minY()));
    const auto right = static_cast<GLint>(std::lround(viewport.maxX()));
    const auto top = static_cast<GLint>(std::lround(viewport.maxY()));
    glViewport(left, bottom, right - left, top - bottom);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);

    if (!ready_ || designSize.width <= 0 || designSize.height <= 0)
        return;
    // This maps design coordinates to GL's range of -1 to 1. On a design 960 wide, x = 0 gives -1,
    // x = 480 gives 0 and x = 960 gives 1.
    scaleOffset_[0] = 2 / designSize.width;
    scaleOffset_[1] = 2 / designSize.height;
    scaleOffset_[2] = -1;
    scaleOffset_[3] = -1;
    // Uniform values belong to a program, so each of the four needs its own copy.
    for (const Program* program :
         {&textured_, &texturedUntinted_, &texturedAlphaTest_, &colored_}) {
        glUseProgram(program->id);
        glUniform4fv(program->scaleOffset, 1, scaleOffset_);
    }
    // No program is left in use, which agrees with currentProgram_ being null.
    glUseProgram(0);
}

void GlRenderer::endFrame() {
    // Waiting quads go out before the check, while any clip left open still applies to them.
    flushQuads();
    if (stencilDepth_ != 0 || drawingStencil_) {
        logError("renderer: a frame ended inside %d unclosed clipping node(s)", stencilDepth_);
        stencilDepth_ = 0;
        drawingStencil_ = false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
    }
    lastFrameDrawCalls_ = drawCalls_;
}

void GlRenderer::useProgram(const Program& program) {
    // Programs are compared by address, which works because they are members of the renderer and
    // stay in place.
    if (currentProgram_ == &program)
        return;
    glUseProgram(program.id);
    currentProgram_ = &program;
}

void GlRenderer::setBlend(BlendMode blend) {
    if (blendKnown_ && blend_ == blend)
        return;
    // Pixels are premultiplied, so "over" takes the source as it is.
    glBlendFunc(GL_ONE, blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    blend_ = blend;
    blendKnown_ = true;
}

// --- quads ---------------------------------------------------------------------------------------

void GlRenderer::drawQuad(const Texture2D& texture, const QuadVertex (&corners)[4],
                          BlendMode blend) {
    if (!ready_)
        return;
    // A first use uploads the texture here and changes the GL binding. Quads already waiting are
    // unaffected, because flushQuads binds batchTexture_ itself.
    const std::uint32_t handle = textureHandle(texture);
    // One draw call has one texture and one blend mode, and the index buffer covers only
    // kMaxQuadsPerBatch quads, so any of these three ends the batch.
    if (!batch_.empty() && (handle != batchTexture_ || blend != batchBlend_ ||
                            batch_.size() >= static_cast<size_t>(kMaxQuadsPerBatch) * 4)) {
        flushQuads();
    }
    if (batch_.empty())
        batchUntinted_ = true;
    batchTexture_ = handle;
    batchBlend_ = blend;
    for (const QuadVertex& corner : corners) {
        const Color4B c = corner.color;
        // The bitwise "and" is 255 only when all four channels are 255. A single tinted corner
        // moves the whole batch to the program that reads colours.
        batchUntinted_ = batchUntinted_ && (c.r & c.g & c.b & c.a) == 255;
    }
    batch_.insert(batch_.end(), corners, corners + 4);
    // Shapes drawn into the stencil never show on screen, so they are not recorded.
    if (recorder_ && !drawingStencil_) {
        recorder_->quads.push_back(
            {handle, blend, {corners[0], corners[1], corners[2], corners[3]}});
    }
}

void GlRenderer::flushQuads() {
    if (batch_.empty())
        return;
    const size_t count = batch_.size();
    // The upload leaves its buffer bound, and glVertexAttribPointer takes whatever buffer is bound
    // at the time, so it has to come before the pointers are set.
    uploadVertices(batch_.data(), count * sizeof(QuadVertex));

    // Only shapes drawn into the stencil are tested, and a threshold of 1 or more means no test.
    const bool alphaTest = drawingStencil_ && stencilAlphaThreshold_ < 1;
    // The alpha test takes precedence, because the untinted program has no cutoff.
    const bool untinted = batchUntinted_ && !alphaTest;
    useProgram(alphaTest ? texturedAlphaTest_ : untinted ? texturedUntinted_ : textured_);
    if (alphaTest)
        glUniform1f(alphaCutoffUniform_, stencilAlphaThreshold_);
    setBlend(batchBlend_);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);

    const char* base = nullptr;  // the batch starts the buffer
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    if (untinted) {
        glDisableVertexAttribArray(kColorAttribute);
    } else {
        glEnableVertexAttribArray(kColorAttribute);
    }
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          base + offsetof(QuadVertex, position));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          base + offsetof(QuadVertex, texCoord));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          base + offsetof(QuadVertex, color));
    // Four corners make six indices, so 8 vertices draw 12. The null pointer is offset 0 in the
    // index buffer that beginFrame bound.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    batch_.clear();
}

void GlRenderer::uploadVertices(const void* data, size_t bytes) {
    // Writing into a buffer that a draw of this frame still reads makes a software rasterizer
    // finish everything drawn so far first, so each draw of a frame gets a buffer of its own.
    if (streamCursor_ == streamBuffers_.size()) {
        GLuint id = 0;
        glGenBuffers(1, &id);
        streamBuffers_.push_back({id, 0});
    }
    StreamBuffer& buffer = streamBuffers_[streamCursor_++];
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    if (bytes > buffer.capacity) {
        // Capacity at least doubles, so a growing scene does not reallocate at each small step: a
        // buffer of 4096 bytes asked for 5000 grows to 8192, and asked for 10000 it grows to
        // 10000.
        buffer.capacity = std::max({bytes, buffer.capacity * 2, size_t{4096}});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// --- polygons ------------------------------------------------------------------------------------

void GlRenderer::drawPolygon(const Vec2* points, int count, Color4F fill, float borderWidth,
                             Color4F border) {
    // Fewer than three points enclose no area.
    if (!ready_ || count < 3)
        return;
    // Inside a stencil every drawn pixel marks the mask, even a clear one, unless a threshold
    // asks for more; on screen a clear fill changes nothing.
    const float minimumAlpha =
        drawingStencil_ ? (stencilAlphaThreshold_ < 1 ? stencilAlphaThreshold_ : -1) : 0;
    // The comparison is strict: with a threshold of 0.5 a fill of alpha 0.5 leaves no mark. The
    // fan starts at the first point, so the whole outline has to be visible from there, as in any
    // convex polygon.
    if (fill.a > minimumAlpha)
        drawColoredTriangles(points, count, GL_TRIANGLE_FAN, fill);
    // The border comes after the fill and covers its outer half width.
    if (borderWidth > 0 && border.a > minimumAlpha) {
        buildBorder(points, count, borderWidth);
        drawColoredTriangles(polygonScratch_.data(), static_cast<int>(polygonScratch_.size()),
                             GL_TRIANGLE_STRIP, border);
    }
}

void GlRenderer::buildBorder(const Vec2* points, int count, float width) {
    // A band `width` wide centred on the outline, joined by mitres at the corners.
    const float outward = signedArea2(points, count) >= 0 ? 1.0f : -1.0f;
    auto edgeNormal = [&](int from) {
        const Vec2 a = points[from], b = points[(from + 1) % count];
        const Vec2 edge = b - a;
        const float length = edge.length();
        // Two equal points in a row have no direction; a zero normal avoids the division by zero.
        if (length <= 0)
            return Vec2{};
        // Turning the edge clockwise points out of a counter-clockwise outline: the bottom edge
        // (1, 0) gives (0, -1). For a clockwise outline, outward flips the sign.
        return Vec2{edge.y / length, -edge.x / length} * outward;
    };
    polygonScratch_.clear();
    const float half = width / 2;
    // The loop comes back to the first corner to close the band, so four corners give ten strip
    // points.
    for (int i = 0; i <= count; ++i) {
        const int at = i % count;
        // This is the normal of the edge that arrives at the corner, and after is that of the edge
        // that leaves it. Adding count keeps the index from going negative at corner 0.
        const Vec2 before = edgeNormal((at + count - 1) % count);
        const Vec2 after = edgeNormal(at);
        Vec2 mitre = before + after;
        const float mitreLength = mitre.length();
        // The two normals cancel out where the outline turns straight back on itself, leaving no
        // direction to normalise, so the leaving edge's normal is used.
        mitre = mitreLength > 1e-4f ? mitre * (1 / mitreLength) : after;
        // Sharp corners would send the mitre far out; cap it at four half widths.
        const float cosine = std::max(mitre.x * after.x + mitre.y * after.y, 0.25f);
        // Dividing by the cosine keeps the band's sides parallel to the edges. At a square's
        // corner with width 2, half is 1 and the cosine about 0.707, so the offset is about 1.414
        // long, one unit along each axis.
        const Vec2 offset = mitre * (half / cosine);
        // Outer and inner points alternate, as a triangle strip needs.
        polygonScratch_.push_back(points[at] + offset);
        polygonScratch_.push_back(points[at] - offset);
    }
}

void GlRenderer::drawColoredTriangles(const Vec2* points, int count, std::uint32_t mode,
                                      Color4F color) {
    // Quads asked for earlier must be drawn earlier, or they would cover this shape.
    flushQuads();
    useProgram(colored_);
    setBlend(BlendMode::Normal);
    const Color4F shown = premultiplied(color);
    glUniform4f(colorUniform_, shown.r, shown.g, shown.b, shown.a);
    if (recorder_ && !drawingStencil_) {
        for (int i = 2; i < count; ++i) {
            // The recorder gets separate triangles: a fan of four points gives (0,1,2) and
            // (0,2,3), a strip gives (0,1,2) and (1,2,3).
            const Vec2 first = mode == GL_TRIANGLE_FAN ? points[0] : points[i - 2];
            recorder_->triangles.push_back({{first, points[i - 1], points[i]}, shown});
        }
    }

    uploadVertices(points, static_cast<size_t>(count) * sizeof(Vec2));
    // This buffer holds positions only, so the arrays that flushQuads may have left on are
    // switched off.
    glDisableVertexAttribArray(kTexCoordAttribute);
    glDisableVertexAttribArray(kColorAttribute);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glDrawArrays(mode, 0, count);
    ++drawCalls_;
}

// --- clipping ------------------------------------------------------------------------------------
//
// Each open clipping node owns one bit of the stencil buffer, by depth. Its stencil shape sets
// that bit; its children then draw where every open node's bit reads as wanted: set for a
// plain clip, clear for an inverted one. The shape itself is drawn unclipped, which is fine
// because the test of the children looks at all the bits at once.

void GlRenderer::beginStencil(bool inverted, float alphaThreshold) {
    if (!ready_)
        return;
    // Quads already waiting belong to the surroundings and must be drawn before the masks and the
    // stencil test change.
    flushQuads();
    // Depth is counted past the limit as well, so that each popStencil still matches its own
    // beginStencil.
    const int level = stencilDepth_++;
    if (level >= kMaxStencilDepth) {
        if (level == kMaxStencilDepth) {
            logError("renderer: clipping nodes nest deeper than %d; the deeper ones do not clip",
                     kMaxStencilDepth);
        }
        // The shape must not show on screen even when it cannot clip.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0);
        drawingStencil_ = true;
        return;
    }
    stencil_[level] = {inverted, true};
    // The outermost node has bit 1, the next 2, the third 4, so the bits of the open nodes do not
    // overlap.
    const GLuint bit = 1u << level;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClear(GL_STENCIL_BUFFER_BIT);  // clears this level's bit only
    // With GL_NEVER every pixel fails the test, and the failure action writes this level's bit.
    // That marks the shape's pixels whatever the outer levels hold.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawingStencil_ = true;
    // flushQuads and drawPolygon read the threshold while the shape is being drawn.
    stencilAlphaThreshold_ = alphaThreshold;
}

void GlRenderer::endStencil() {
    if (!ready_ || !drawingStencil_)
        return;
    // The shape's last quads go out while drawingStencil_ is still true, since flushQuads chooses
    // the alpha test by it and the colour mask must still be closed.
    flushQuads();
    drawingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyStencilTest();
}

void GlRenderer::popStencil() {
    if (!ready_ || stencilDepth_ == 0)
        return;
    // The children's quads still need this level's clip, so they are drawn before it is dropped.
    flushQuads();
    --stencilDepth_;
    applyStencilTest();
}

void GlRenderer::applyStencilTest() {
    GLuint mask = 0, wanted = 0;
    // Levels past the limit own no bit and are left out, so their children are clipped by the
    // outer ones alone.
    for (int level = 0; level < std::min(stencilDepth_, kMaxStencilDepth); ++level) {
        if (!stencil_[level].active)
            continue;
        mask |= 1u << level;
        // With a plain clip at level 0 and an inverted one at level 1, mask is 3 and wanted is 1:
        // a pixel shows inside the first shape and outside the second.
        if (!stencil_[level].inverted)
            wanted |= 1u << level;
    }
    // Children only read the stencil; writing to it would damage the masks of the nodes still
    // open.
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (mask == 0) {
        // After the last clip closes, drawing is unrestricted again. Old bits stay in the buffer,
        // and beginStencil clears its own before using it again.
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(wanted), mask);
}

// --- textures ------------------------------------------------------------------------------------

std::uint32_t GlRenderer::textureHandle(const Texture2D& texture) {
    // A texture already uploaded returns here, so its pixels are not looked at again.
    if (texture.backendHandle())
        return texture.backendHandle();
    const int width = texture.pixelsWide(), height = texture.pixelsHigh();
    const bool hasPixels = width > 0 && height > 0 &&
                           texture.pixels().size() == static_cast<size_t>(width) * height * 4;
    // A placeholder is expected to be magenta and is not reported; only a real picture with the
    // wrong amount of data is.
    if (!texture.isPlaceholder() && !hasPixels) {
        logError("texture \"%s\" has no pixels for its %d x %d size; it is drawn magenta",
                 texture.getPath().c_str(), width, height);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures of any size, so no repeat and no mipmaps (OpenGL ES 2.0 allows no more).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.isPlaceholder() || !hasPixels) {
        // One pixel is enough, because clamping spreads it over the whole quad.
        static constexpr std::uint8_t kMagenta[4] = {255, 0, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kMagenta);
    } else {
        // Rows go up top row first, so texture coordinate v grows downward, as sprites expect.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
    }
    // The handle is the renderer's cache on the texture, not part of the picture.
    auto& cached = const_cast<Texture2D&>(texture);
    cached.setBackendHandle(id, this);
    // glTexImage2D has copied the pixels by now, so the copy in main memory can go.
    if (releasePixelsOnUpload_)
        cached.releasePixels();
    // The weak reference lets the destructor reach textures still alive without keeping any of
    // them alive.
    uploaded_[id] = WeakRef<Texture2D>(&cached);
    return id;
}

void GlRenderer::releaseTextureHandle(std::uint32_t handle) {
    // A handle that is not listed, or was released before, is ignored, so no name is deleted
    // twice.
    if (uploaded_.erase(handle) == 0)
        return;
    // Quads of the texture still waiting in the batch go out while it exists.
    if (batchTexture_ == handle)
        flushQuads();
    const GLuint id = handle;
    glDeleteTextures(1, &id);
}

}  // namespace engine
