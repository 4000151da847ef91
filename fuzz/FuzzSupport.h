// What every fuzz target shares: a quiet engine, and the fuzzer's bytes as a file when the
// reader under test reads files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fuzz {

/// One engine for the whole run (only one may exist), silent, with a scratch folder.
inline engine::Engine& quietEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::setLogToStderr(false);
        auto made = std::make_unique<engine::Engine>();
        const auto scratch =
            std::filesystem::temp_directory_path() / ("twenty-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
        made->files().setSearchPaths({scratch.string()});
        made->files().setWritablePath(scratch.string());
        return made;
    }();
    return *engine;
}

/// Writes the input to `name` in the scratch folder and returns its full path.
inline std::string writeInput(const std::string& name, const std::uint8_t* data, size_t size) {
    const std::string path = quietEngine().files().writablePath() + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace fuzz
