// A fresh engine that finds the media fixtures and the game's Resources/, and records the
// error lines written while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessClock.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

class MediaTest : public ::testing::Test {
  protected:
    MediaTest() {
        engine.files().setSearchPaths({TT_TEST_DIR "/fixtures", TT_SOURCE_DIR "/Resources"});
        engine::setLogToStderr(false);
        previousSink =
            engine::setLogSink([this](engine::LogPriority priority, std::string_view line) {
                if (priority == engine::LogPriority::Error)
                    errors.emplace_back(line);
            });
    }
    ~MediaTest() override {
        engine::setLogSink(previousSink);
        engine::setLogToStderr(true);
    }

    /// The error lines that mention `text`.
    int errorsMentioning(const std::string& text) const {
        int count = 0;
        for (const std::string& line : errors)
            count += line.find(text) != std::string::npos;
        return count;
    }

    /// Runs a scene and lets it enter the stage.
    engine::Ref<engine::Scene> runScene() {
        auto scene = engine::Scene::create();
        engine.director().runWithScene(scene);
        clock.step();
        return scene;
    }

    engine::Engine engine;
    engine::HeadlessClock clock;
    std::vector<std::string> errors;
    engine::LogSink previousSink;
};

/// Keeps every quad drawn, with the texture it came from.
class RecordingRenderer final : public engine::Renderer {
  public:
    struct Quad {
        const engine::Texture2D* texture;
        engine::QuadVertex corners[4];
        engine::BlendMode blend;

        engine::Vec2 centre() const { return (corners[0].position + corners[3].position) * 0.5f; }
    };
    void drawQuad(const engine::Texture2D& texture, const engine::QuadVertex (&corners)[4],
                  engine::BlendMode blend) override {
        quads.push_back({&texture, {corners[0], corners[1], corners[2], corners[3]}, blend});
    }
    void drawPolygon(const engine::Vec2*, int, engine::Color4F, float, engine::Color4F) override {}
    void beginStencil(bool, float) override {}
    void endStencil() override {}
    void popStencil() override {}

    std::vector<Quad> quads;
};

/// The premultiplied pixel of a texture at (x, y), top row first.
inline std::vector<int> pixelAt(const engine::Texture2D& texture, int x, int y) {
    const auto* p =
        texture.pixels().data() + (static_cast<size_t>(y) * texture.pixelsWide() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
