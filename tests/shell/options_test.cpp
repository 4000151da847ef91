// The executable's command line.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "RoundCount.h"
#include "shell/Options.h"

// Checks how argument lists, play-script headers and the usage text relate to shell options.
// parseOptions and parseScriptOptions return a result that tests false on a mistake and put the
// message in the string passed to them; takeScriptOptions then merges a script's options into
// those of the command line. The round limits are built from kTableRoundCount, so the cases at and
// past the last round move with the table.
TEST(Options, ReadsEveryOption) {
    std::string error;
    auto options = shell::parseOptions(
        {"--headless", "--render",   "--script",     "s.play", "--events", "e.jsonl",
         "--save-dir", "/tmp/save",  "--lang",       "zh",     "--seed",   "-42",
         "--start",    "Round20",    "--resources",  "R",      "--monkey", "50",
         "--preview",  "ccb/a.ccbi", "--timeline",   "run",    "--at",     "1.5",
         "--output",   "a.png",      "--fullscreen", "--size", "1280x800", "--mute",
         "--record",   "me.play"},
        &error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->render);
    EXPECT_EQ(options->script, "s.play");
    EXPECT_EQ(options->events, "e.jsonl");
    EXPECT_EQ(options->saveDir, "/tmp/save");
    EXPECT_EQ(options->language, "zh");
    // The value starts with a dash, yet it must be taken as the number for --seed and not as
    // another option.
    EXPECT_EQ(options->seed, -42);
    EXPECT_EQ(options->start, "Round20");
    EXPECT_EQ(options->resources, "R");
    EXPECT_EQ(options->monkey, 50);
    EXPECT_EQ(options->preview, "ccb/a.ccbi");
    EXPECT_EQ(options->previewTimeline, "run");
    EXPECT_EQ(options->previewTime, 1.5);
    EXPECT_EQ(options->output, "a.png");
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->width, 1280);
    EXPECT_EQ(options->height, 800);
    EXPECT_TRUE(options->mute);
    EXPECT_EQ(options->record, "me.play");
}

// The usage text is made from the same rows as the parser: every option it lists is read, and
// the scenes --start takes run to the last round of the table.
TEST(Options, TheUsageListsEveryOptionTheParserReads) {
    const std::map<std::string, std::string> kSampleValues = {
        {"FILE", "a"},       {"DIR", "a"},    {"en|zh", "zh"},    {"N", "7"},
        {"CLASS", "Finish"}, {"LAYOUT", "a"}, {"NAME", "a"},      {"SECONDS", "1"},
        {"PATH", "a"},       {"EVENTS", "5"}, {"WxH", "640x480"}, {"FILE.play", "a"}};
    std::istringstream lines(shell::usageText());
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        // rfind from position 0 can match only at the start of the line, so this is a starts-with
        // test. Other lines are neither counted nor parsed.
        if (line.rfind("  --", 0) != 0)
            continue;
        ++listed;
        std::istringstream words(line);
        std::string name, value;
        // A line that starts with --seed N gives name --seed and value N, which the table turns
        // into 7, so the parser gets {"--seed", "7"}. For a flag, value is a word of help text
        // that must not be a key of the table.
        words >> name >> value;
        std::vector<std::string> args = {name};
        // A line names its value after the option; a flag's line goes on with its help.
        if (const auto sample = kSampleValues.find(value); sample != kSampleValues.end())
            args.push_back(sample->second);
        std::string error;
        EXPECT_TRUE(shell::parseOptions(args, &error)) << line << ": " << error;
    }
    // The count also keeps the loop from passing without having checked a single line, for example
    // if the indentation of the usage text changed.
    EXPECT_EQ(listed, 19);
    const std::string lastRound = "Round1..Round" + std::to_string(kTableRoundCount);
    EXPECT_NE(std::string(shell::usageText()).find(lastRound), std::string::npos);
}

TEST(Options, TheWindowOpensAtTheDesignSizeUnlessToldOtherwise) {
    std::string error;
    auto options = shell::parseOptions({}, &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->width, 960);
    EXPECT_EQ(options->height, 640);
    EXPECT_FALSE(options->fullscreen);
    EXPECT_FALSE(options->mute);
    // 480x320 is the least size accepted: one pixel less in width is refused in the mistakes
    // below.
    options = shell::parseOptions({"--size", "480x320"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->width, 480);
}

TEST(Options, MistakesAreNamed) {
    const std::string pastTheLastRound = "Round" + std::to_string(kTableRoundCount + 1);
    // Each row pairs arguments with a fragment of the message, not the whole of it. Round07 is
    // refused although Round7 is a round, so a leading zero is not dropped. 479x320 misses the
    // least width by one.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--script"}, "--script needs a value"},
        {{"--lang", "fr"}, "en or zh"},
        {{"--seed", "12x"}, "whole number"},
        {{"--start", pastTheLastRound}, pastTheLastRound},
        {{"--start", "Round0"}, "Round0"},
        {{"--start", "Round07"}, "Round07"},
        {{"--start", "Welcome"}, "Welcome"},
        {{"--monkey", "0"}, "number of events, not \"0\""},
        {{"--at", "-1"}, "seconds, not \"-1\""},
        {{"--size", "1280"}, "WIDTHxHEIGHT of at least 480x320, not \"1280\""},
        {{"--size", "479x320"}, "479x320"},
        {{"--size", "640x-1"}, "640x-1"},
        {{"--size", "x640"}, "x640"},
        {{"--size", "100000x640"}, "100000x640"},
        {{"--size", "99999x99999"}, "--size 99999x99999 is too large: a window is at most 16384"},
        {{"--record"}, "--record needs a value"},
    };
    for (const auto& [args, mentions] : cases) {
        // A fresh string for each row, so a message left from an earlier row cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(shell::parseOptions(args, &error));
        EXPECT_NE(error.find(mentions), std::string::npos) << error;
    }
}

// A play script's "# options:" line is read by the same rules as the command line.
TEST(Options, ScriptOptionsLine) {
    std::string error;
    // The options stand on the second comment line, and the two spaces before --seed must not
    // become an empty argument.
    auto options = shell::parseScriptOptions(
        "# Round 7\n# options: --start Round7  --seed 3\ntap 1,2\n", &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->start, "Round7");
    EXPECT_EQ(options->seed, 3);

    // A script without an options line is no mistake: it gives a result whose start is empty.
    options = shell::parseScriptOptions("tap 1,2\n", &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->start, "");

    const std::string pastTheLastRound = "Round" + std::to_string(kTableRoundCount + 1);
    EXPECT_FALSE(shell::parseScriptOptions("# options: --start " + pastTheLastRound, &error));
    EXPECT_NE(error.find(pastTheLastRound), std::string::npos) << error;
}

// A recorded session's options line fills in what the command line leaves open, and only that.
TEST(Options, AScriptsOptionsLineFillsWhatTheCommandLineLeavesOpen) {
    std::string error;
    auto fromScript =
        shell::parseScriptOptions("# options: --seed 9 --lang zh --start Round4\n", &error);
    ASSERT_TRUE(fromScript) << error;
    // --lang is given on both sides, --seed and --start only by the script, so the merge must keep
    // en and still take 9 and Round4.
    auto options = shell::parseOptions({"--headless", "--lang", "en"}, &error);
    ASSERT_TRUE(options) << error;
    shell::takeScriptOptions(*options, *fromScript);
    EXPECT_EQ(options->seed, 9);
    EXPECT_EQ(options->language, "en");
    EXPECT_EQ(options->start, "Round4");

    // Only the opening comments are the script's own: a joined script's later lines are not.
    EXPECT_EQ(shell::scriptHeader("# a\n\n# options: --seed 1\ntap 1,2\n# options: --seed 2\n"),
              "# a\n\n# options: --seed 1\n");
    // The first line is already a command, so the header is empty and seed 2 is not part of it.
    EXPECT_EQ(shell::scriptHeader("wait 1\n# options: --seed 2\n"), "");
    EXPECT_EQ(shell::scriptHeader("# only a comment"), "# only a comment");
}
