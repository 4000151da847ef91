// The executable's command line.
#include <gtest/gtest.h>

#include "shell/Options.h"

TEST(Options, ReadsEveryOption) {
    std::string error;
    auto options = shell::parseOptions(
        {"--headless",  "--render", "--script", "s.play",   "--events",  "e.jsonl",    "--save-dir",
         "/tmp/save",   "--lang",   "zh",       "--seed",   "-42",       "--start",    "Round20",
         "--resources", "R",        "--monkey", "50",       "--preview", "ccb/a.ccbi", "--timeline",
         "run",         "--at",     "1.5",      "--output", "a.png"},
        &error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->render);
    EXPECT_EQ(options->script, "s.play");
    EXPECT_EQ(options->events, "e.jsonl");
    EXPECT_EQ(options->saveDir, "/tmp/save");
    EXPECT_EQ(options->language, "zh");
    EXPECT_EQ(options->seed, -42);
    EXPECT_EQ(options->start, "Round20");
    EXPECT_EQ(options->resources, "R");
    EXPECT_EQ(options->monkey, 50);
    EXPECT_EQ(options->preview, "ccb/a.ccbi");
    EXPECT_EQ(options->previewTimeline, "run");
    EXPECT_EQ(options->previewTime, 1.5);
    EXPECT_EQ(options->output, "a.png");
}

TEST(Options, MistakesAreNamed) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--script"}, "--script needs a value"},
        {{"--lang", "fr"}, "en or zh"},
        {{"--seed", "12x"}, "whole number"},
        {{"--start", "Round21"}, "Round21"},
        {{"--start", "Round07"}, "Round07"},
        {{"--start", "Welcome"}, "Welcome"},
        {{"--monkey", "0"}, "number of events, not \"0\""},
        {{"--at", "-1"}, "seconds, not \"-1\""},
    };
    for (const auto& [args, mentions] : cases) {
        std::string error;
        EXPECT_FALSE(shell::parseOptions(args, &error));
        EXPECT_NE(error.find(mentions), std::string::npos) << error;
    }
}

// A play script's "# options:" line is read by the same rules as the command line.
TEST(Options, ScriptOptionsLine) {
    std::string error;
    auto options = shell::parseScriptOptions(
        "# Round 7\n# options: --start Round7  --seed 3\ntap 1,2\n", &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->start, "Round7");
    EXPECT_EQ(options->seed, 3);

    options = shell::parseScriptOptions("tap 1,2\n", &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->start, "");

    EXPECT_FALSE(shell::parseScriptOptions("# options: --start Round21\n", &error));
    EXPECT_NE(error.find("Round21"), std::string::npos) << error;
}
