// One still picture on SFML 2.5, drawn the way the engine's own loop draws: the whole window
// every frame, 60 frames a second (SFML's frame limit: a virtual display has no vsync).
//
//   still-sfml --picture Resources/image/select/background.png
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string picturePath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--picture") {
            picturePath = argv[i + 1];
        } else {
            std::fprintf(stderr, "still-sfml: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (picturePath.empty()) {
        std::fprintf(stderr, "still-sfml: --picture PNG is needed\n");
        return 2;
    }
    sf::RenderWindow window(sf::VideoMode(960, 640), "still picture (SFML)", sf::Style::Close);
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(60);
    sf::Texture picture;
    if (!picture.loadFromFile(picturePath)) {
        std::fprintf(stderr, "still-sfml: cannot load %s\n", picturePath.c_str());
        return 2;
    }
    picture.setSmooth(true);
    const sf::Sprite sprite(picture);
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed)
                window.close();
        }
        window.clear(sf::Color::Black);
        window.draw(sprite);
        window.display();
    }
    return 0;
}
