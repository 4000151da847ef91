// The bunnymark on SFML 2.5, beside our `bench/bunnymark/`: the same picture, starting
// spread, motion, warm-up, frame count and figures, drawn as one sf::VertexArray of textured
// quads turned on the CPU.
//
//   bunnymark-sfml --picture Resources/bench/bunny.png [--bunnies N] [--frames F] [--seed S]
//                  [--json FILE]
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../bunnymark/BunnyRules.h"

namespace {

using namespace bunnyworld;

// Rates are per frame, not per second: the loop adds velocity and spin once a frame, whatever time
// the frame took.
struct Bunny {
    sf::Vector2f at;  // screen coordinates, y down
    sf::Vector2f velocity;
    float angle;  // degrees, clockwise
    float spin;
};

}  // namespace

// Exit codes: 0 after a full run, 1 when the window was closed early, 2 for bad options, an
// unreadable picture or a JSON file that cannot be written.
int main(int argc, char** argv) {
    int bunnies = 10000, frames = 600;
    long seed = 1;
    std::string json, picturePath;
    // Options come as pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--bunnies") {
            bunnies = std::atoi(value.c_str());
        } else if (name == "--frames") {
            frames = std::atoi(value.c_str());
        } else if (name == "--seed") {
            seed = std::atol(value.c_str());
        } else if (name == "--json") {
            json = value;
        } else if (name == "--picture") {
            picturePath = value;
        } else {
            std::fprintf(stderr, "bunnymark-sfml: unknown option %s\n", name.c_str());
            return 2;
        }
    }
    // Also catches counts that are not numbers, since atoi() gives 0 for them.
    if (bunnies < 1 || frames < 1 || picturePath.empty()) {
        std::fprintf(stderr, "bunnymark-sfml: --picture PNG and positive counts are needed\n");
        return 2;
    }
    // One generator serves all bunnies, so the order in which the loop visits them decides who
    // gets which number.
    KickRandom kicks(static_cast<std::uint32_t>(seed));

    sf::RenderWindow window(
        sf::VideoMode(static_cast<unsigned>(kWidth), static_cast<unsigned>(kHeight)),
        "bunnymark (SFML)", sf::Style::Close);
    // Neither vsync nor a frame limit may hold a frame back, or the times would show waiting
    // instead of work.
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);
    sf::Texture picture;
    if (!picture.loadFromFile(picturePath)) {
        std::fprintf(stderr, "bunnymark-sfml: cannot load %s\n", picturePath.c_str());
        return 2;
    }
    const sf::Vector2f size(picture.getSize());
    // The range allowed for a bunny's centre: half a picture away from each edge. With a 32 x 32
    // picture, low is (16, 16) and high is (kWidth - 16, kHeight - 16).
    const sf::Vector2f low = size / 2.0f;
    const sf::Vector2f high(kWidth - low.x, kHeight - low.y);

    std::vector<Bunny> field(static_cast<size_t>(bunnies));
    for (int i = 0; i < bunnies; ++i) {
        const Start start = startOf(i);
        Bunny& b = field[static_cast<size_t>(i)];
        // The start is given as fractions of that range: 0 puts the centre on low, 1 on high, 0.5
        // midway.
        b.at = {low.x + start.across * (high.x - low.x), low.y + start.belowTop * (high.y - low.y)};
        b.angle = start.degrees;
        // The upward speed changes sign because y grows downwards here.
        b.velocity = {start.velocityX, -start.velocityUp};
        b.spin = start.spin;
    }
    // Bunny i owns vertices i * 4 to i * 4 + 3, in the order top left, top right, bottom right,
    // bottom left. Texture coordinates are in pixels and never change, so they are set once and
    // the frame loop writes only positions.
    sf::VertexArray quads(sf::Quads, static_cast<size_t>(bunnies) * 4);
    for (size_t i = 0; i < field.size(); ++i) {
        quads[i * 4 + 0].texCoords = {0, 0};
        quads[i * 4 + 1].texCoords = {size.x, 0};
        quads[i * 4 + 2].texCoords = {size.x, size.y};
        quads[i * 4 + 3].texCoords = {0, size.y};
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    const float radians = 3.14159265358979f / 180;
    // Warm-up frames do the full work but are not recorded, so `times` ends with exactly `frames`
    // entries.
    for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
        const auto start = Clock::now();
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed)
                return 1;
        }
        for (size_t i = 0; i < field.size(); ++i) {
            Bunny& b = field[i];
            // The step uses the velocity from before this frame's gravity, while the bounces below
            // act on the velocity after it. Swapping the two lines would change every path.
            sf::Vector2f at = b.at + b.velocity;
            b.velocity.y += kGravity;
            if (at.x > high.x) {
                b.velocity.x = -b.velocity.x;
                at.x = high.x;
            } else if (at.x < low.x) {
                b.velocity.x = -b.velocity.x;
                at.x = low.x;
            }
            // The floor is the high end of y. A falling bunny has positive velocity.y, which the
            // negative factor turns upwards. The second random number is drawn only if the first
            // passes the test, so a landing uses one or two.
            if (at.y > high.y) {
                b.velocity.y *= -kFloorBounce;
                at.y = high.y;
                if (kicks.next() > 0.5f)
                    b.velocity.y -= kicks.next() * kMaxKick;
            } else if (at.y < low.y) {
                // The top edge stops a bunny without a bounce, and gravity then pulls it down
                // again.
                b.velocity.y = 0;
                at.y = low.y;
            }
            b.at = at;
            // Keeps the angle within one turn (350 + 20 becomes 10), so that float precision does
            // not fade in long runs.
            b.angle = std::fmod(b.angle + b.spin, 360.0f);
            const float c = std::cos(b.angle * radians), s = std::sin(b.angle * radians);
            // Corners about the centre, turned clockwise on screen (y down).
            const sf::Vector2f across(c * low.x, s * low.x), down(-s * low.y, c * low.y);
            // `across` and `down` are the turned half width and half height. At angle 0 they are
            // (low.x, 0) and (0, low.y), so this corner is the top left one; at 90 degrees
            // `across` points down the screen, a clockwise turn.
            quads[i * 4 + 0].position = at - across - down;
            quads[i * 4 + 1].position = at + across - down;
            quads[i * 4 + 2].position = at + across + down;
            quads[i * 4 + 3].position = at - across + down;
        }
        window.clear(sf::Color::Black);
        window.draw(quads, &picture);
        window.display();
        if (frame >= kWarmUpFrames)
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Both figures below index into the sorted times. With 600 frames the median is the mean of
    // times[299] and times[300].
    std::sort(times.begin(), times.end());
    const size_t count = times.size();
    const double median =
        count % 2 ? times[count / 2] : (times[count / 2 - 1] + times[count / 2]) / 2;
    // Nearest rank: 600 frames give rank 594, so times[593], with six frames ranked above it.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(count)));
    const double p99 = times[std::max<size_t>(rank, 1) - 1];
    std::printf(
        "bunnymark: %d bunnies, window %ux%u, %d frames: median %.2f ms, p99 %.2f ms (%.0f fps)\n",
        bunnies, window.getSize().x, window.getSize().y, frames, median, p99, 1000 / median);
    if (!json.empty()) {
        FILE* out = std::fopen(json.c_str(), "w");
        if (!out) {
            std::fprintf(stderr, "bunnymark-sfml: cannot write %s\n", json.c_str());
            return 2;
        }
        std::fprintf(out,
                     "{\"mode\": \"window\", \"bunnies\": %d, \"frames\": %d, \"median_ms\": %.3f, "
                     "\"p99_ms\": %.3f}\n",
                     bunnies, frames, median, p99);
        std::fclose(out);
    }
    return 0;
}
