// Reading files from outside: only regular files within their limit are read, and nothing in
// place of a file (a folder, a pipe nobody writes to, an endless device) blocks or floods the
// game. Assets are found only under the search paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/ScratchFolder.h"
#include "engine/core/FileUtils.h"

namespace {
namespace fs = std::filesystem;
using engine::FileRead;
using Fault = FileRead::Fault;

class FileReadTest : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const std::string& text) const {
        const fs::path path = scratch_.path / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const test_support::ScratchFolder scratch_{"tt-file-read"};
};

TEST_F(FileReadTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const fs::path pipe = scratch_.path / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zero = scratch_.path / "zero";
    fs::create_symlink("/dev/zero", zero);
    fs::create_directory(scratch_.path / "folder");
    struct Case {
        fs::path path;
        std::uintmax_t most;
        Fault fault;
        std::string why;
    } cases[] = {
        {write("ten.txt", "0123456789"), 10, Fault::None, ""},
        {write("empty.txt", ""), 10, Fault::None, ""},
        {write("eleven.txt", "0123456789a"), 10, Fault::TooLarge,
         "is 11 bytes, over the limit of 10"},
        {pipe, 1000, Fault::NotRegular, "is not a regular file"},
        {zero, 1000, Fault::NotRegular, "is not a regular file"},
        {scratch_.path / "folder", 1000, Fault::NotRegular, "is not a regular file"},
        {scratch_.path / "gone.txt", 1000, Fault::Missing, "cannot be read (no such file)"},
        {scratch_.path / "ten.txt/below", 1000, Fault::Missing, "cannot be read (no such file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const FileRead read = engine::readRegularFile(c.path.string(), c.most);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.why(), c.why);
        if (c.fault == Fault::None)
            EXPECT_EQ(read.bytes.size(), fs::file_size(c.path));
        else
            EXPECT_TRUE(read.bytes.empty());
    }
}

TEST_F(FileReadTest, AssetsAreFoundUnderTheSearchPathsOnly) {
    write("first/image/a.png", "first");
    write("second/image/a.png", "second");
    write("second/image/b.png", "b");
    write("outside.txt", "secret");
    engine::FileUtils files;
    files.setSearchPaths({(scratch_.path / "first").string(), (scratch_.path / "second").string()});
    const std::string first = (scratch_.path / "first").string();
    struct Case {
        std::string name;
        std::string fullPath;
    } cases[] = {
        {"image/a.png", first + "/image/a.png"},
        {"image//./a.png", first + "/image/a.png"},  // one picture however it is spelled
        {"image/b.png", (scratch_.path / "second/image/b.png").string()},
        // Not found: where the first folder would hold it, never the current folder.
        {"image/c.png", first + "/image/c.png"},
        {"../outside.txt", ""},
        {"image/../../outside.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.fullPath);
    }
    EXPECT_EQ(files.readAsset("image/a.png", 100).bytes, "first");
    EXPECT_EQ(files.readAsset("../outside.txt", 100).fault, Fault::Missing);
}

}  // namespace
