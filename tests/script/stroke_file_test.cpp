// Stroke files: what is a list of points, and why anything else is not.
#include "script/StrokeFile.h"

#include <gtest/gtest.h>

#include <string>

// Runs a table of texts through script::parseStroke. A row with an empty why must give a stroke;
// the others must give none, and an error that contains the row's phrase. The rows go from wrong
// outer shapes and wrong point members to a number beyond float range and 100000 nested brackets.
TEST(StrokeFile, OnlyListsOfPointsThatFitAFloatAreStrokes) {
    const struct {
        std::string text;
        const char* why;  // empty: a stroke of two points
    } cases[] = {
        {R"([{"x": 1, "y": 2}, {"x": 3.5, "y": -4}])", ""},
        {"", "is not a list of points"},
        {"[]", "is not a list of points"},
        {R"({"x": 1, "y": 2})", "is not a list of points"},
        {R"([{"x": 1}])", "has a point without numeric x and y"},
        {R"([{"x": "1", "y": 2}])", "has a point without numeric x and y"},
        {R"([[1, 2]])", "has a point without numeric x and y"},
        {R"([{"x": 1e300, "y": 2}])", "has a point without numeric x and y"},
        {std::string(100000, '[') + std::string(100000, ']'), "nests more than 8 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string why;
        const auto stroke = script::parseStroke(c.text, &why);
        if (!*c.why) {
            ASSERT_TRUE(stroke) << why;
            ASSERT_EQ(stroke->size(), 2u);
            // 3.5 and -4 have exact float forms, so no tolerance is needed.
            EXPECT_EQ((*stroke)[1], (engine::Vec2{3.5f, -4}));
            continue;
        }
        EXPECT_FALSE(stroke);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}
