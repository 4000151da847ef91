// The play-script language: what parses, and how a malformed line is reported.
#include <gtest/gtest.h>

#include "script/PlayScript.h"

using script::Op;
using script::parsePlayScript;
using script::parseTarget;

// One script uses all the commands, and the checks then pick out the fields each one fills. The
// indexes count commands from 0, so a new line in the middle of the text shifts each index and
// line number after it.
TEST(PlayScript, ParsesEveryCommand) {
    const char* text = R"(# a comment line
wait 1.5
tap @menuPlay
tap 100,200 hold 2   # trailing comment
down @m_boy/m_spBody finger 1
move @m_spCloud+-400,0 finger 1 over 0.5
up finger 1
up @m_key
drag @m_spTarget to 900,300 over 1
stroke star.json
follow @m_skater finger 2 for 3
back
screenshot out/title.png
expect scene Round7
expect visible @m_menu/#7
expect hidden @m_spLight
expect text "Level Completed!"
expect store roundpass1 true
expect store titpkey 3
expect sound wav/win.mp3
expect music wav/welback.mp3
expect timeline fail
mark
dump tree.json
expect quit
cancel
cancel @m_key finger 2
)";
    script::ParseError error;
    auto parsed = parsePlayScript(text, &error);
    ASSERT_TRUE(parsed) << error.line << ": " << error.message;
    const auto& c = parsed->commands;
    // The size is asserted before the indexing below, which would otherwise run past the end of a
    // shorter list.
    ASSERT_EQ(c.size(), 26u);
    EXPECT_EQ(c[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].target.path, (std::vector<std::string>{"menuPlay"}));
    EXPECT_TRUE(c[2].target.isPoint());
    EXPECT_EQ(c[2].target.point, (engine::Vec2{100, 200}));
    // The hold time lands in the same field as the length of a wait, a move's "over" and a
    // follow's "for".
    EXPECT_DOUBLE_EQ(c[2].seconds, 2);
    EXPECT_EQ(c[3].finger, 1);
    EXPECT_EQ(c[3].target.path, (std::vector<std::string>{"m_boy", "m_spBody"}));
    // In "+-400,0" the plus only opens the offset, and the minus belongs to the x value.
    EXPECT_EQ(c[4].target.offset, (engine::Vec2{-400, 0}));
    EXPECT_DOUBLE_EQ(c[4].seconds, 0.5);
    // A plain "up" carries no target, while "up @m_key" does, so hasTarget tells the two forms
    // apart.
    EXPECT_FALSE(c[5].hasTarget);
    EXPECT_TRUE(c[6].hasTarget);
    EXPECT_EQ(c[7].to.point, (engine::Vec2{900, 300}));
    EXPECT_EQ(c[8].word, "star.json");
    EXPECT_EQ(c[9].finger, 2);
    EXPECT_DOUBLE_EQ(c[9].seconds, 3);
    EXPECT_EQ(c[13].target.path, (std::vector<std::string>{"m_menu", "#7"}));
    EXPECT_EQ(c[15].word, "Level Completed!");
    EXPECT_EQ(c[16].value, "true");
    EXPECT_EQ(c[17].value, "3");
    EXPECT_EQ(c[22].op, Op::Dump);
    EXPECT_EQ(c[23].op, Op::ExpectQuit);
    EXPECT_EQ(c[24].op, Op::Cancel);
    EXPECT_FALSE(c[24].hasTarget);
    EXPECT_EQ(c[25].target.path, (std::vector<std::string>{"m_key"}));
    EXPECT_EQ(c[25].finger, 2);
}

TEST(PlayScript, MalformedLinesNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* mentions;
    };
    // The third field is a fragment that the message must contain, so the rest of the wording may
    // change freely.
    const Case cases[] = {
        {"wait\n", 1, "seconds"},
        {"wait 1\nwait soon\n", 2, "soon"},
        {"jump @m_boy\n", 1, "unknown command"},
        {"tap\n", 1, "target"},
        {"tap @\n", 1, "target"},
        {"tap @a//b\n", 1, "target"},
        {"tap 12\n", 1, "target"},
        {"tap @m_boy hold\n", 1, "seconds"},
        {"drag @a @b\n", 1, "to"},
        {"follow @a\n", 1, "for"},
        {"down @a finger 12\n", 1, "finger"},
        {"cancel finger ten\n", 1, "finger"},
        {"expect text Level\n", 1, "quoted"},
        {"expect text \"Level\n", 1, "quote"},
        {"expect store titpkey three\n", 1, "integer"},
        {"expect weather sunny\n", 1, "unknown expectation"},
        {"expect visible 10,10\n", 1, "named target"},
        {"back now\n", 1, "unexpected"},
        {"expect quit now\n", 1, "unexpected"},
        {"tap @m_menu/#seven\n", 1, "target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        script::ParseError error;
        EXPECT_FALSE(parsePlayScript(c.text, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.mentions), std::string::npos) << error.message;
    }
}

// An offset needs both coordinates, so "+5" alone is refused. "1e999" is written as a number but
// exceeds what a double can hold, and it is refused too.
TEST(PlayScript, TargetsWithOffsetsAndTags) {
    auto target = parseTarget("@m_menu/#7+5,-2.5");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, (std::vector<std::string>{"m_menu", "#7"}));
    EXPECT_EQ(target->offset, (engine::Vec2{5, -2.5f}));
    EXPECT_FALSE(parseTarget("@m_menu+5"));
    EXPECT_FALSE(parseTarget("1e999,0"));
}
