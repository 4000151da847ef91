// The template file "gesture.json": what is read, what is skipped, and what is left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "gesture/GeometricRecognizer.h"
#include "gesture/PathWriter.h"
#include "gesture/SampleGestures.h"

namespace {

namespace fs = std::filesystem;
using Gesture::JsonGestureObject;
using Gesture::PathWriter;

// Size of the recognizer's template list when the file adds nothing. Templates from the file come
// on top, so two good ones make 23.
constexpr size_t kBuiltIns = 21;
// Holds no whitespace, because reading stops at the first whitespace after the content starts. The
// tests join it with brackets and commas into whole files.
const char* const kTick = R"({"name":"Tick","path":[{"x":1,"y":5},{"x":3,"y":1},{"x":9,"y":9}]})";

// An engine whose only asset folder is a fresh scratch folder, and the error lines it logs.
class TemplateFile : public ::testing::Test {
  protected:
    TemplateFile() {
        engine_.files().setSearchPaths({folder_.path.string()});
        engine_.files().setWritablePath((folder_.path / "writable").string());
        engine::setLogToStderr(false);
        // The sink captures this fixture and keeps error lines alone, so a test can count them
        // exactly; lines of other priorities are dropped.
        engine::setLogSink([this](engine::LogPriority priority, std::string_view line) {
            if (priority == engine::LogPriority::Error)
                errors_.emplace_back(line);
        });
    }
    ~TemplateFile() override {
        // The sink must go before the members do: errors_ is destroyed ahead of engine_, and a
        // line logged while the engine shuts down would otherwise land in a dead vector.
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }

    fs::path write(const std::string& text, const fs::path& name = "gesture.json") {
        const fs::path path = folder_.path / name;
        // Needed for names with a folder in them, such as "writable/gesture.json".
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads it. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test_support::ScratchFolder folder_{"twenty-gesture-files"};  // outlives the engine
    engine::Engine engine_;
    std::vector<std::string> errors_;
};

TEST(ShippedTemplateFile, HoldsStarsFromEveryTipBothWaysRound) {
    engine::Engine engine;
    engine.files().addSearchPath(TT_SOURCE_DIR "/Resources");
    std::vector<JsonGestureObject> objects;
    // The result tells whether there was text to read, not how many templates came out of it; the
    // objects are checked separately.
    ASSERT_EQ(PathWriter::loadFromJson(objects, "gesture.json"), 1);
    size_t stars = 0;
    for (const JsonGestureObject& object : objects) {
        EXPECT_FALSE(object.path.empty()) << object.name;
        if (object.name == "Star")
            ++stars;
    }
    EXPECT_GE(stars, 10u);
}

TEST_F(TemplateFile, BrokenFilesLeaveOnlyTheBuiltInTemplates) {
    // A file with text in it counts as loaded (1) even when nothing can be parsed; a missing or
    // blank one gives 0. The two "between tokens" cases are good JSON, but are cut at the
    // whitespace: the line break leaves just "[", which does not parse.
    const struct {
        const char* what;
        std::optional<std::string> content;  // none: no file at all
        int loaded;
    } cases[] = {
        {"missing", std::nullopt, 0},
        {"empty", "", 0},
        {"whitespace only", " \n\t \n", 0},
        {"unparsable", R"([{"name":"Tick","path":[{"x":1)", 1},
        {"a space between tokens", R"([{"name":"Tick", "path":[{"x":1,"y":5},{"x":3,"y":1}]}])", 1},
        {"a line break between tokens", std::string("[\n") + kTick + "]", 1},
        {"not an array", kTick, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes a case without content independent of its place in the table. Removing a file that
        // is not there is no error.
        fs::remove(folder_.path / "gesture.json");
        if (c.content)
            write(*c.content);
        errors_.clear();

        std::vector<JsonGestureObject> objects;
        EXPECT_EQ(PathWriter::loadFromJson(objects, "gesture.json"), c.loaded);
        EXPECT_TRUE(objects.empty());
        // Checked before the recognizer below, whose loadTemplates() reads the same file again and
        // may log again; errors_ is cleared at the start of the next case.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("gesture.json"), std::string::npos) << errors_[0];

        Gesture::GeometricRecognizer recognizer;
        recognizer.loadTemplates();
        EXPECT_EQ(recognizer.templates().size(), kBuiltIns);
    }
}

TEST_F(TemplateFile, CompactFileIsReadUpToItsLineEnd) {
    // Whitespace before the first bracket is skipped, so reading ends at the final line break, not
    // at the leading one. The same template twice is kept twice.
    write(std::string("\n  [") + kTick + "," + kTick + "]\n");
    std::vector<JsonGestureObject> objects;
    EXPECT_EQ(PathWriter::loadFromJson(objects, "gesture.json"), 1);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "Tick");
    ASSERT_EQ(objects[0].path.size(), 3u);
    EXPECT_EQ(objects[0].path[1].x, 3);
    EXPECT_EQ(objects[0].path[1].y, 1);
    EXPECT_TRUE(errors_.empty());

    Gesture::GeometricRecognizer recognizer;
    recognizer.loadTemplates();
    ASSERT_EQ(recognizer.templates().size(), kBuiltIns + 2);
    // Templates from the file follow the built-in ones in the list.
    EXPECT_EQ(recognizer.templates().back().name, "Tick");
}

// Found by a tester: 7,000 bad templates gave 7,000 lines. A file's skipped templates are one
// line, with their count and the first one's fault.
TEST_F(TemplateFile, MalformedEntriesAreSkippedWithOneErrorLineForTheFile) {
    // Each entry is well-formed JSON with the wrong shape, so the fault stays within that entry.
    // 1e300 fits a double but is beyond a float's largest value, about 3.4e38.
    const std::string bad[] = {
        R"({"name":"NoPath"})",
        R"({"name":"TextX","path":[{"x":"a","y":1},{"x":2,"y":2}]})",
        R"({"name":"NoY","path":[{"x":1}]})",
        R"({"name":7,"path":[]})",
        R"({"name":"PathNotList","path":{"x":1,"y":1}})",
        R"({"name":"PointNotObject","path":[[1,2]]})",
        R"({"name":"TooBigForAFloat","path":[{"x":1e300,"y":1}]})",
        R"("text")",
    };
    // The good Tick takes index 0, so the first bad entry is template 1 in the error line, which
    // counts from zero.
    std::string file = std::string("[") + kTick;
    for (const std::string& entry : bad)
        file += "," + entry;
    // A good entry after the bad ones shows that reading goes on past them.
    file += R"(,{"name":"Last","path":[{"x":0,"y":0},{"x":4,"y":4}]}])";
    write(file + "\n");

    std::vector<JsonGestureObject> objects;
    EXPECT_EQ(PathWriter::loadFromJson(objects, "gesture.json"), 1);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "Tick");
    EXPECT_EQ(objects[1].name, "Last");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("gesture.json"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(std::to_string(std::size(bad)) + " gesture templates skipped, the "
                                                               "first (template 1) has no array"),
              std::string::npos)
        << errors_[0];
}

// Templates that cannot match any stroke (scaled to the square, they have no numbers left) are
// skipped with the file's one line; the built-in templates stand in, so the star still wins.
TEST_F(TemplateFile, TemplatesThatCannotMatchAreSkippedAndTheBuiltInStarStillWins) {
    // No points, a single point, one point repeated, a flat line and an upright line: each has
    // zero width, zero height or no extent at all, which leaves nothing to scale by.
    const std::string unmatchable[] = {
        R"({"name":"Star","path":[]})",
        R"({"name":"Star","path":[{"x":5,"y":5}]})",
        R"({"name":"Star","path":[{"x":5,"y":5},{"x":5,"y":5},{"x":5,"y":5}]})",
        R"({"name":"Star","path":[{"x":1,"y":5},{"x":9,"y":5}]})",
        R"({"name":"Star","path":[{"x":3,"y":1},{"x":3,"y":9}]})",
    };
    // The opening bracket alone has size 1, which is how the loop below knows to put no comma
    // before the first entry.
    std::string file = "[";
    // 1400 rounds of the 5 entries give the 7000 in the error line.
    for (int copies = 0; copies < 1400; ++copies) {
        for (const std::string& entry : unmatchable)
            file += (file.size() > 1 ? "," : "") + entry;
    }
    write(file + "]\n");

    Gesture::GeometricRecognizer recognizer;
    recognizer.loadTemplates();
    EXPECT_EQ(recognizer.templates().size(), kBuiltIns);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("7000 gesture templates skipped, the first (template 0) cannot "
                              "match any stroke"),
              std::string::npos)
        << errors_[0];
    // Every "Star" in the file was skipped, so this match can come from a built-in template alone.
    EXPECT_EQ(recognizer.recognize(Gesture::SampleGestures::getGestureStar()).name, "Star");
}

TEST_F(TemplateFile, CoordinatesAreSinglePrecisionNumbers) {
    // No line break at the end: the end of the file ends the reading as well.
    write(R"([{"name":"Fine","path":[{"x":0.1,"y":-2.7},{"x":100.3,"y":1e-3}]}])");
    std::vector<JsonGestureObject> objects;
    PathWriter::loadFromJson(objects, "gesture.json");
    ASSERT_EQ(objects.size(), 1u);
    // The value is narrowed to float and widened again, so it equals 0.1f, about 0.1000000015, and
    // not the double 0.1.
    EXPECT_EQ(objects[0].path[0].x, static_cast<double>(0.1f));
    EXPECT_EQ(objects[0].path[0].y, static_cast<double>(-2.7f));
    EXPECT_EQ(objects[0].path[1].y, static_cast<double>(1e-3f));
}

TEST_F(TemplateFile, WithoutAFileNameTheWritableFolderIsRead) {
    write(std::string("[") + kTick + "]", "writable/gesture.json");
    // An empty list in the search path: had this file been read, objects would be empty, so the
    // one Tick below proves which file was used.
    write("[]");
    std::vector<JsonGestureObject> objects;
    EXPECT_EQ(PathWriter::loadFromJson(objects), 1);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].name, "Tick");
}

TEST_F(TemplateFile, WrittenTemplatesReadBackUnchanged) {
    // These coordinates are all exact in single precision, so the comparisons below can be strict;
    // a value like 0.1 would come back changed.
    const std::vector<JsonGestureObject> written{
        {"Zig", {{1.5, 2}, {-3, 4.25}, {640, 480}}},
        {"Star", {{75, 250}, {75, 247}, {77, 244}}},
    };
    const std::string text = PathWriter::toJson(written);
    // Whitespace in the written text would cut it short when it is read back.
    EXPECT_EQ(text.find_first_of(" \t\n"), std::string::npos);
    write(text + "\n");
    std::vector<JsonGestureObject> read;
    EXPECT_EQ(PathWriter::loadFromJson(read, "gesture.json"), 1);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        ASSERT_EQ(read[i].path.size(), written[i].path.size());
        for (size_t j = 0; j < read[i].path.size(); ++j) {
            EXPECT_EQ(read[i].path[j].x, written[i].path[j].x);
            EXPECT_EQ(read[i].path[j].y, written[i].path[j].y);
        }
    }
}

}  // namespace
