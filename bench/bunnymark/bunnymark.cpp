// The bunnymark: many small sprites that fly, fall, bounce off the edges of the screen and spin,
// each a node of the scene graph moved by the engine's frame update and drawn through
// GlRenderer. It times frames of update + draw + present, in a window or offscreen, so that our
// engine can be set beside others (bench/peers/ runs the same benchmark on LOVE and SFML).
//
//   bunnymark [--bunnies N|max] [--headless] [--frames F] [--json FILE] [--seed N]
//             [--resources DIR]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BunnyRules.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/WindowTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using bunnyworld::kHeight;
using bunnyworld::kWarmUpFrames;
using bunnyworld::kWidth;
constexpr float kFrame = 1.0f / 60.0f;
// While looking for the most bunnies, each try is shorter than a full run.
constexpr int kSearchWarmUpFrames = 20;
constexpr int kSearchFrames = 120;
constexpr int kSearchStart = 1000;
constexpr int kSearchLimit = 1000000;
constexpr double kSixtyFpsMs = 1000.0 / 60.0;
constexpr const char* kBunnyPicture = "bench/bunny.png";
/// The count that asks for the most bunnies still drawn at 60 frames a second.
constexpr int kMaxBunnies = -1;

struct Options {
    int bunnies = 10000;     // or kMaxBunnies
    bool headless = false;   // offscreen instead of a window
    int frames = 600;        // frames timed, after a warm-up
    std::string json;        // where the figures go as JSON too
    std::uint32_t seed = 1;  // the floor's kicks
    std::string resources = TT_SOURCE_RESOURCES;
};

/// The bunnies: sprite children, each moved by one step of the motion every frame.
class BunnyField : public engine::Node {
  public:
    BunnyField(engine::Ref<engine::Texture2D> picture, std::uint32_t seed)
        : picture_(std::move(picture)), random_(seed) {
        const engine::Size size = picture_->getContentSize();
        low_ = {size.width / 2, size.height / 2};
        high_ = {kWidth - low_.x, kHeight - low_.y};
    }

    /// Adds or removes bunnies (the newest go first) until there are `count`.
    void resize(int count) {
        while (static_cast<int>(bunnies_.size()) > count) {
            removeChild(bunnies_.back().sprite.get());
            bunnies_.pop_back();
        }
        bunnies_.reserve(static_cast<size_t>(count));
        for (int i = static_cast<int>(bunnies_.size()); i < count; ++i) {
            const bunnyworld::Start start = bunnyworld::startOf(i);
            auto sprite = engine::Sprite::createWithTexture(picture_);
            sprite->setPosition(low_.x + start.across * (high_.x - low_.x),
                                high_.y - start.belowTop * (high_.y - low_.y));
            sprite->setRotation(start.degrees);
            addChild(sprite);
            bunnies_.push_back({sprite, {start.velocityX, start.velocityUp}, start.spin});
        }
    }

    void update(float /*dt*/) override {
        for (Bunny& bunny : bunnies_) {
            engine::Vec2 at = bunny.sprite->getPosition() + bunny.velocity;
            bunny.velocity.y -= bunnyworld::kGravity;
            if (at.x > high_.x) {
                bunny.velocity.x = -bunny.velocity.x;
                at.x = high_.x;
            } else if (at.x < low_.x) {
                bunny.velocity.x = -bunny.velocity.x;
                at.x = low_.x;
            }
            if (at.y < low_.y) {
                bunny.velocity.y *= -bunnyworld::kFloorBounce;
                at.y = low_.y;
                if (random_.next() > 0.5f)
                    bunny.velocity.y += random_.next() * bunnyworld::kMaxKick;
            } else if (at.y > high_.y) {
                bunny.velocity.y = 0;
                at.y = high_.y;
            }
            bunny.sprite->setPosition(at);
            bunny.sprite->setRotation(std::fmod(bunny.sprite->getRotation() + bunny.spin, 360.0f));
        }
    }

  private:
    struct Bunny {
        engine::Ref<engine::Sprite> sprite;
        engine::Vec2 velocity;
        float spin;  // degrees per frame
    };
    engine::Ref<engine::Texture2D> picture_;
    bunnyworld::KickRandom random_;
    engine::Vec2 low_, high_;  // where the bunnies' centres may go
    std::vector<Bunny> bunnies_;
};

/// The director's view of the target the bunnies are drawn into.
class StageView : public engine::GLView {
  public:
    explicit StageView(engine::RenderTarget& target) : target_(target) {}
    engine::Size frameSize() const override { return target_.pixelSize(); }

  private:
    engine::RenderTarget& target_;
};

struct FrameTimes {
    double medianMs = 0;
    double p99Ms = 0;
    bool complete = false;  // false when the window was closed first
};

/// Where the frames go: a window (vsync off) or the offscreen framebuffer, and the renderer.
class Stage {
  public:
    bool open(bool headless) {
        if (headless) {
            offscreen_ = engine::OffscreenTarget::create(kWidth, kHeight);
            target_ = offscreen_.get();
        } else {
            window_ = engine::WindowTarget::create("Twenty Tricks bunnymark", kWidth, kHeight);
            target_ = window_.get();
        }
        if (!target_)
            return false;
        if (window_)
            window_->setVsync(false);
        view_ = std::make_unique<StageView>(*target_);
        auto& director = engine::Engine::get().director();
        director.setOpenGLView(view_.get());
        director.setDesignResolutionSize({kWidth, kHeight});
        target_->beginFrame();
        renderer_ = std::make_unique<engine::GlRenderer>();
        return renderer_->isReady();
    }

    ~Stage() {
        engine::Engine::get().director().setOpenGLView(nullptr);
        if (target_)
            target_->beginFrame();  // the renderer goes while its context is current
        renderer_.reset();
    }

    const char* mode() const { return window_ ? "window" : "offscreen"; }
    engine::Size size() const { return target_->pixelSize(); }

    /// Runs `warmUp` frames, then times `frames` more of update, draw and present.
    FrameTimes time(int warmUp, int frames) {
        using Clock = std::chrono::steady_clock;
        auto& director = engine::Engine::get().director();
        milliseconds_.resize(static_cast<size_t>(frames));
        for (int frame = 0; frame < warmUp + frames; ++frame) {
            const auto start = Clock::now();
            if (window_) {
                window_->pollEvents();
                if (window_->isQuitRequested())
                    return {};
            }
            target_->beginFrame();
            renderer_->beginFrame(director);
            director.drawFrame(kFrame, renderer_.get());
            renderer_->endFrame();
            target_->endFrame();
            if (offscreen_)
                offscreen_->waitUntilDrawn();
            if (frame >= warmUp) {
                milliseconds_[static_cast<size_t>(frame - warmUp)] =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        std::sort(milliseconds_.begin(), milliseconds_.end());
        const size_t count = milliseconds_.size();
        const double median = count % 2
                                  ? milliseconds_[count / 2]
                                  : (milliseconds_[count / 2 - 1] + milliseconds_[count / 2]) / 2;
        // The nearest-rank 99th percentile.
        const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(count)));
        return {median, milliseconds_[std::max<size_t>(rank, 1) - 1], true};
    }

  private:
    std::unique_ptr<engine::WindowTarget> window_;
    std::unique_ptr<engine::OffscreenTarget> offscreen_;
    engine::RenderTarget* target_ = nullptr;
    std::unique_ptr<StageView> view_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::vector<double> milliseconds_;
};

bool writeJson(const std::string& path, const engine::Json& figures) {
    std::ofstream out(path);
    out << figures.dump(2) << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "bunnymark: cannot write the figures \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

/// Grows the field by doubling until a try misses 60 fps, then halves the gap between the
/// last count that held and the first that missed, down to about 2 %.
int findMaxBunnies(Stage& stage, BunnyField& field, int frames, FrameTimes* held) {
    auto holds = [&](int count, FrameTimes* times) {
        field.resize(count);
        *times = stage.time(kSearchWarmUpFrames, frames);
        return times->complete && times->medianMs <= kSixtyFpsMs;
    };
    int good = 0, bad = kSearchStart;
    FrameTimes times;
    while (bad <= kSearchLimit && holds(bad, &times)) {
        good = bad;
        *held = times;
        bad *= 2;
    }
    if (!times.complete)
        return -1;
    bad = std::min(bad, kSearchLimit + 1);
    while (bad - good > std::max(20, good / 50)) {
        const int middle = good + (bad - good) / 2;
        if (holds(middle, &times)) {
            good = middle;
            *held = times;
        } else if (!times.complete) {
            return -1;
        } else {
            bad = middle;
        }
    }
    return good;
}

// A whole number in [low, high] with nothing after it.
bool readCount(const std::string& text, long low, long high, int* out) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || number < low || number > high)
        return false;
    *out = static_cast<int>(number);
    return true;
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        int number = 0;
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (!hasValue) {
            std::fprintf(stderr, "bunnymark: %s needs a value (or unknown option)\n", arg.c_str());
            return std::nullopt;
        }
        ++i;
        if (arg == "--bunnies" && value == "max") {
            options.bunnies = kMaxBunnies;
        } else if (arg == "--bunnies" && readCount(value, 1, kSearchLimit, &number)) {
            options.bunnies = number;
        } else if (arg == "--frames" && readCount(value, 1, 1000000, &number)) {
            options.frames = number;
        } else if (arg == "--seed" && readCount(value, 0, 2147483647, &number)) {
            options.seed = static_cast<std::uint32_t>(number);
        } else if (arg == "--json") {
            options.json = value;
        } else if (arg == "--resources") {
            options.resources = value;
        } else {
            std::fprintf(stderr, "bunnymark: cannot use %s %s\n", arg.c_str(), value.c_str());
            return std::nullopt;
        }
    }
    return options;
}

int runBunnymark(const Options& options) {
    auto picture = engine::Engine::get().textures().addImage(kBunnyPicture);
    if (!picture || picture->isPlaceholder()) {
        std::fprintf(stderr, "bunnymark: cannot load the bunny \"%s\"\n", kBunnyPicture);
        return 2;
    }
    Stage stage;
    if (!stage.open(options.headless)) {
        std::fprintf(stderr, "bunnymark: no %s to draw into\n",
                     options.headless ? "offscreen surface (EGL)" : "window (no display?)");
        return 2;
    }
    auto field = engine::make<BunnyField>(picture, options.seed);
    field->scheduleUpdate();
    auto scene = engine::Scene::create();
    scene->addChild(field);
    engine::Engine::get().director().runWithScene(scene);

    const engine::Size size = stage.size();
    engine::Json figures = {{"mode", stage.mode()}};
    FrameTimes times;
    if (options.bunnies == kMaxBunnies) {
        const int frames = std::min(options.frames, kSearchFrames);
        const int most = findMaxBunnies(stage, *field, frames, &times);
        if (most < 0) {
            std::fprintf(stderr, "bunnymark: the window was closed\n");
            return 1;
        }
        std::printf(
            "bunnymark: max %d bunnies at 60 fps, %s %.0fx%.0f, %d frames a try: median "
            "%.2f ms, p99 %.2f ms\n",
            most, stage.mode(), size.width, size.height, frames, times.medianMs, times.p99Ms);
        figures["max_bunnies"] = most;
        figures["frames"] = frames;
    } else {
        field->resize(options.bunnies);
        times = stage.time(kWarmUpFrames, options.frames);
        if (!times.complete) {
            std::fprintf(stderr, "bunnymark: the window was closed\n");
            return 1;
        }
        std::printf(
            "bunnymark: %d bunnies, %s %.0fx%.0f, %d frames: median %.2f ms, p99 %.2f ms "
            "(%.0f fps)\n",
            options.bunnies, stage.mode(), size.width, size.height, options.frames, times.medianMs,
            times.p99Ms, 1000.0 / times.medianMs);
        figures["bunnies"] = options.bunnies;
        figures["frames"] = options.frames;
    }
    std::fflush(stdout);
    figures["median_ms"] = std::round(times.medianMs * 1000) / 1000;
    figures["p99_ms"] = std::round(times.p99Ms * 1000) / 1000;
    if (!options.json.empty() && !writeJson(options.json, figures))
        return 2;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options)
        return 2;
    engine::Engine engine;
    engine.files().setSearchPaths({options->resources});
    engine.audio().setOutput(engine::AudioOutput::Silent);
    return runBunnymark(*options);
}
