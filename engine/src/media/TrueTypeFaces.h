// The open TrueType faces of the font cache, and how the default face is found.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/media/Font.h"

namespace engine {

struct FontCache::TrueType {
    TrueType() = default;
    ~TrueType();
    TrueType(const TrueType&) = delete;
    TrueType& operator=(const TrueType&) = delete;

    /// The face of a file at a pixel size, opened on first use; null when it cannot be opened.
    TTF_Font* face(const std::string& file, int index, int pixelSize);
    /// Looks the default face up once (the platform's DefaultFace*.cpp: fontconfig or the
    /// shipped font).
    void findDefaultFace();

    bool initialised = false;
    bool searchedDefault = false;
    std::string defaultFile;
    int defaultIndex = 0;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> faces;
    std::map<std::string, bool> reportedFiles;
    // Texts refused for a limit, each reported once however often a label redraws it.
    std::set<std::string> refusedTexts;
};

}  // namespace engine
