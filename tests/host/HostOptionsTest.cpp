// The command line: every flag read into its field, and bad values named in the error.
#include <gtest/gtest.h>

#include "host/HostOptions.h"

namespace {

// Feeds argument lists to HostOptions::parse and checks the fields, or the error text, that come
// back. The tests that parse give only the arguments after the program name, and this helper puts
// a name in front so that parse sees a whole command line. An empty optional means failure, with
// the reason left in error.
std::optional<HostOptions> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "brimble");
    return HostOptions::parse(args, error);
}

TEST(HostOptions, ReadsEveryFlag) {
    std::string error;
    // --bridge-log=b.jsonl is the one value joined to its flag by an equals sign; the other values
    // are separate arguments, so both spellings are covered.
    auto o = parse(
        {"--headless", "--fast", "--script", "s.txt", "--bridge-log=b.jsonl", "--screenshot", "end.png", "--data-dir",
         "/tmp/d", "--seed", "42", "--frames", "10", "--seconds", "2.5", "--window", "1280x720", "--assets", "/a"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->fast);
    EXPECT_EQ(o->scriptPath, "s.txt");
    EXPECT_EQ(o->bridgeLogPath, "b.jsonl");
    EXPECT_EQ(o->screenshotPath, "end.png");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->windowWidth, 1280);
    EXPECT_EQ(o->windowHeight, 720);
    EXPECT_EQ(o->assetsDir, "/a");
    EXPECT_FALSE(o->help);
}

TEST(HostOptions, DefaultsWithNoArguments) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->seed);
    EXPECT_FALSE(o->frames);
    EXPECT_EQ(o->windowWidth, 1024);
    EXPECT_EQ(o->windowHeight, 768);
}

TEST(HostOptions, BadArgumentsAreNamed) {
    // Each case pairs the arguments with a fragment the error must contain. For --window, 1024
    // fails for want of a height and 0x768 because the width is 0.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "-1"}, "--frames"},          {{"--frames", "ten"}, "--frames"},
        {{"--seconds", "inf"}, "--seconds"},       {{"--window", "1024"}, "--window"},
        {{"--window", "0x768"}, "--window"},       {{"--seed", "-3"}, "--seed"},
        {{"--script"}, "--script needs a value"},  {{"--headless=1"}, "takes no value"},
        {{"--bogus"}, "unknown argument --bogus"},
    };
    for (const auto& [args, fragment] : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args[0];
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

TEST(HostOptions, TheSourceAssetsAreFoundByDefault) { EXPECT_FALSE(HostOptions::defaultAssetsDir().empty()); }

}  // namespace
