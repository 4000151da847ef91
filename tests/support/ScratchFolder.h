// A new empty folder for one test under the system's temporary folder, removed with all it holds
// when the test is over. Each one has a name of its own, so that one test run at the same time in
// two processes (CTest runs every test alone and every test program whole, side by side) never
// shares a file with itself.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class ScratchFolder {
  public:
    /// Makes the folder; its name starts with `prefix`.
    explicit ScratchFolder(const std::string& prefix = "twenty-test")
        : path(make(std::filesystem::temp_directory_path() / (prefix + "-XXXXXX"))) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path path;

  private:
    static std::filesystem::path make(const std::filesystem::path& pattern) {
        std::string name = pattern.string();
        if (!::mkdtemp(name.data()))
            ADD_FAILURE() << "no scratch folder " << name;
        return name;
    }
};

}  // namespace test_support
