# The Debian libraries the engine's media, audio and file modules are built on.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TT_MEDIA REQUIRED IMPORTED_TARGET
  sdl2 SDL2_image SDL2_ttf SDL2_mixer egl glesv2 fontconfig pugixml libpng zlib)
find_package(nlohmann_json 3 REQUIRED)
# SDL and GL stay private: the game sees only the engine's own headers.
target_link_libraries(engine PRIVATE PkgConfig::TT_MEDIA PUBLIC nlohmann_json::nlohmann_json)
