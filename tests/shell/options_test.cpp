// The executable's command line.
#include <gtest/gtest.h>

#include "shell/Options.h"

TEST(Options, ReadsEveryOption) {
    std::string error;
    auto options = shell::parseOptions(
        {"--headless", "--render",  "--script",    "s.play",      "--events",    "e.jsonl",
         "--save-dir", "/tmp/save", "--lang",      "zh",          "--seed",      "-42",
         "--start",    "Round20",   "--resources", "R",           "--bunnymark", "max",
         "--frames",   "30",        "--json",      "figures.json"},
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
    EXPECT_EQ(options->bunnymark, shell::kMaxBunnies);
    EXPECT_EQ(options->frames, 30);
    EXPECT_EQ(options->json, "figures.json");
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
        {{"--bunnymark", "0"}, "bunnies or max, not \"0\""},
        {{"--bunnymark", "lots"}, "not \"lots\""},
        {{"--bunnymark", "99999999999999999999"}, "bunnies or max"},
        {{"--bunnymark", "100", "--frames", "-5"}, "--frames needs"},
        {{"--frames", "30"}, "go with --bunnymark"},
        {{"--json", "figures.json"}, "go with --bunnymark"},
    };
    for (const auto& [args, mentions] : cases) {
        std::string error;
        EXPECT_FALSE(shell::parseOptions(args, &error));
        EXPECT_NE(error.find(mentions), std::string::npos) << error;
    }
}
