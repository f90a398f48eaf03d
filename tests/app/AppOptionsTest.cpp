/*
 * Checks how a list of argument strings becomes an AppOptions, without starting the app. The tests
 * go through the local Parse helper, which wraps AppOptions::Parse and returns either filled
 * options or an empty optional with a message. They cover the defaults, a long valid command line,
 * the split of a screenshot argument into file and time, refused input, and the help text.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The parser gets a real string for its message even when the caller passes none. A caller's
// string is overwritten on success too.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = AppOptions::Parse(args, &e);
    if (error)
        *error = e;
    return o;
}

TEST(AppOptionsTest, DefaultsWithoutArguments) {
    auto o = Parse({});
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_EQ(o->width, 1024);
    EXPECT_EQ(o->height, 768);
    EXPECT_EQ(o->platform, "desktop");
    EXPECT_FALSE(o->seconds);
    EXPECT_FALSE(o->dt);
    EXPECT_TRUE(o->screenshots.empty());
}

TEST(AppOptionsTest, EveryOptionIsRead) {
    // --dt=0.02 carries its value after an equals sign while the others take the next argument, so
    // both forms are covered. --screenshot and --track are given twice and must add up in order,
    // not replace the earlier value.
    auto o =
        Parse({"--headless",   "--scene",   "sandbox",      "--seconds",  "2.5",     "--dt=0.02", "--seed",
               "42",           "--size",    "640x480",      "--platform", "android", "--script",  "s.txt",
               "--screenshot", "a.png@1.5", "--screenshot", "b.png",      "--log",   "l.txt",     "--report",
               "r.json",       "--track",   "Box",          "--track",    "@Camera"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "sandbox");
    EXPECT_FLOAT_EQ(*o->seconds, 2.5f);
    EXPECT_DOUBLE_EQ(*o->dt, 0.02);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 480);
    EXPECT_EQ(o->platform, "android");
    EXPECT_EQ(o->script, "s.txt");
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[0].file, "a.png");
    EXPECT_FLOAT_EQ(*o->screenshots[0].atSeconds, 1.5f);
    EXPECT_EQ(o->screenshots[1].file, "b.png");
    EXPECT_FALSE(o->screenshots[1].atSeconds);
    EXPECT_EQ(o->log, "l.txt");
    EXPECT_EQ(o->report, "r.json");
    EXPECT_EQ(o->track, (std::vector<std::string>{"Box", "@Camera"}));
}

TEST(AppOptionsTest, AtSignWithoutNumberBelongsToTheFileName) {
    auto o = Parse({"--screenshot", "shots/me@home.png"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->screenshots[0].file, "shots/me@home.png");
    EXPECT_FALSE(o->screenshots[0].atSeconds);
}

TEST(AppOptionsTest, BadOptionsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Read as width x height, 0x480 has a zero width. In "@2" nothing is left for the file name
    // once the time is taken off.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--scene"}, "--scene"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "inf"}, "--dt"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--size", "640"}, "--size"},
        {{"--size", "0x480"}, "--size"},
        {{"--size", "640x-1"}, "--size"},
        {{"--size", "100000x100"}, "--size"},
        {{"--platform", "amiga"}, "--platform"},
        {{"--screenshot", "@2"}, "--screenshot"},
        {{"--track", "@"}, "--track"},
        {{"--headless=yes"}, "--headless"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AppOptionsTest, HelpListsEveryOption) {
    auto o = Parse({"--help"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->help);
    const std::string help = AppOptions::HelpText();
    // This list is kept by hand, so a new option is only checked once it is added here.
    for (const char* opt : {"--headless", "--scene", "--seconds", "--dt", "--seed", "--size", "--platform",
                            "--script", "--screenshot", "--log", "--report", "--track", "--help"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace app
