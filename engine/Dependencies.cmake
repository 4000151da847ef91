if(EMSCRIPTEN)
  # The browser build: the libraries scripts/build-web-libs.sh built from Debian's sources into
  # TT_WEB_PREFIX, linked by full path (emscripten's own ports would download them).
  set(TT_WEB_PREFIX "" CACHE PATH "Where scripts/build-web-libs.sh installed the web libraries")
  if(NOT EXISTS ${TT_WEB_PREFIX}/lib/libSDL2.a)
    message(FATAL_ERROR "TT_WEB_PREFIX (${TT_WEB_PREFIX}) holds no web libraries: "
                        "run scripts/build-web-libs.sh")
  endif()
  add_library(tt_web_media INTERFACE)
  target_include_directories(tt_web_media SYSTEM INTERFACE ${TT_WEB_PREFIX}/include
                             ${TT_WEB_PREFIX}/include/SDL2)
  foreach(library SDL2_mixer SDL2_image SDL2_ttf SDL2 freetype png16 z pugixml)
    target_link_libraries(tt_web_media INTERFACE ${TT_WEB_PREFIX}/lib/lib${library}.a)
  endforeach()
  add_library(tt_web_json INTERFACE)
  target_include_directories(tt_web_json SYSTEM INTERFACE ${TT_WEB_PREFIX}/json/include)
  target_link_libraries(engine PRIVATE tt_web_media PUBLIC tt_web_json)
  return()
endif()

# The Debian libraries the engine's media, audio and file modules are built on.
find_package(PkgConfig REQUIRED)
# Xlib: the window's real size on an X server (render/WindowTarget.cpp).
pkg_check_modules(TT_MEDIA REQUIRED IMPORTED_TARGET
  sdl2 SDL2_image SDL2_ttf SDL2_mixer egl glesv2 fontconfig pugixml libpng zlib x11)
find_package(nlohmann_json 3 REQUIRED)
# SDL and GL stay private: the game sees only the engine's own headers.
target_link_libraries(engine PRIVATE PkgConfig::TT_MEDIA PUBLIC nlohmann_json::nlohmann_json)
