/*
 * Checks how script text becomes a list of ScriptCommand values, without running any of them.
 * InputScript::Parse returns either the commands or an empty optional with a message that starts
 * with the line number. Accepted lines are compared field by field, refused ones by their message.
 * An optional predicate passed to the parser decides which key names are known.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScriptTest, EachCommandParses) {
    struct Case {
        const char* line;
        Kind kind;
        std::vector<float> numbers;
        float seconds;
        std::string text;
    };
    // The last number of a timed command goes to seconds, not to numbers: "hold 10 20 0.5" gives
    // {10, 20} and 0.5. Text for waitlog and screenshot may hold spaces without quotes, so
    // "waitlog Scene loaded 3" gives "Scene loaded" and 3. An object name with a space needs
    // quotes, and spaces inside quotes are kept as they are.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, {}, 1.5f, ""},
        {"tap 10 20", Kind::Tap, {10, 20}, 0, ""},
        {"hold 10 20 0.5", Kind::Hold, {10, 20}, 0.5f, ""},
        {"drag 1 2 3 4 0.25", Kind::Drag, {1, 2, 3, 4}, 0.25f, ""},
        {"key escape", Kind::Key, {}, 0, "escape"},
        {"keydown space", Kind::KeyDown, {}, 0, "space"},
        {"keyup space", Kind::KeyUp, {}, 0, "space"},
        {"tilt 0.1 -0.2 -1", Kind::Tilt, {0.1f, -0.2f, -1}, 0, ""},
        {"tapobj Box", Kind::TapObj, {}, 0, "Box"},
        {"holdobj @Camera 2", Kind::HoldObj, {}, 2, "@Camera"},
        {"dragobj Box 100 -50 1", Kind::DragObj, {100, -50}, 1, "Box"},
        {"tapobj \"Red Box\"", Kind::TapObj, {}, 0, "Red Box"},
        {"holdobj \"Red Box\" 2", Kind::HoldObj, {}, 2, "Red Box"},
        {"dragobj \"Red  Box\" 100 -50 1", Kind::DragObj, {100, -50}, 1, "Red  Box"},
        {"key \"left shift\"", Kind::Key, {}, 0, "left shift"},
        {"waitlog Scene loaded 3", Kind::WaitLog, {}, 3, "Scene loaded"},
        {"waitlog \"two  spaces\" 3", Kind::WaitLog, {}, 3, "two  spaces"},
        {"waitobj SocialButton 30", Kind::WaitObj, {}, 30, "SocialButton"},
        {"waitobj \"Red Box\" 2", Kind::WaitObj, {}, 2, "Red Box"},
        {"waitfile \"cache dir/a.png\" 60", Kind::WaitFile, {}, 60, "cache dir/a.png"},
        {"screenshot out/a b.png", Kind::Screenshot, {}, 0, "out/a b.png"},
        {"quit", Kind::Quit, {}, 0, ""},
        {"  tap 5 6   # trailing comment", Kind::Tap, {5, 6}, 0, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto cmds = InputScript::Parse(c.line, &error);
        // ASSERT stops the test here, because the lines below dereference cmds and read its first
        // element.
        ASSERT_TRUE(cmds) << c.line << ": " << error;
        ASSERT_EQ(cmds->size(), 1u) << c.line;
        const ScriptCommand& cmd = (*cmds)[0];
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.numbers, c.numbers) << c.line;
        EXPECT_FLOAT_EQ(cmd.seconds, c.seconds) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_EQ(cmd.line, 1) << c.line;
    }
}

TEST(InputScriptTest, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
    std::string error;
    auto cmds = InputScript::Parse("# a script\n\n  \nwait 1\r\n# more\ntap 1 2\n", &error);
    ASSERT_TRUE(cmds) << error;
    ASSERT_EQ(cmds->size(), 2u);
    EXPECT_EQ((*cmds)[0].line, 4);
    EXPECT_EQ((*cmds)[1].line, 6);
}

TEST(InputScriptTest, LinesOfFormFeedsOrVerticalTabsAreBlank) {
    std::string error;
    auto cmds = InputScript::Parse("\f\n\v\n \f\v \nwait 1\f\n", &error);
    ASSERT_TRUE(cmds) << error;
    ASSERT_EQ(cmds->size(), 1u);
    EXPECT_EQ((*cmds)[0].line, 4);
}

TEST(InputScriptTest, BadLinesNameTheirLineNumber) {
    const char* cases[] = {
        "jump 1 2",         // unknown command
        "tap 1",            // too few numbers
        "tap 1 2 3",        // too many
        "tap 1 x",          // not a number
        "wait -1",          // negative time
        "wait nan",         // not finite
        "hold 1 2",         // missing time
        "drag 1 2 3 4",     // missing time
        "key",              // missing name
        "key a b",          // extra argument
        "tilt 1 2",         // missing z
        "tapobj",           // missing name
        "tapobj @",         // type without a name
        "dragobj Box 1 1",  // missing time
        "waitlog 3",        // missing text
        "waitlog text",     // missing time
        "screenshot",       // missing file
        "quit now",         // extra argument
        "tapobj \"Red Box",  // unclosed quote
        "tapobj \"\"",       // empty quoted name
        "holdobj \"Red Box\"",  // missing time after a quoted name
        "Tap 1 2",          // commands are lower case
    };
    for (const char* bad : cases) {
        std::string script = std::string("wait 0\n# comment\n") + bad + "\nquit\n";
        std::string error;
        EXPECT_FALSE(InputScript::Parse(script, &error)) << bad;
        // rfind with position 0 can only match at the start, so the message must begin with the
        // line number.
        EXPECT_EQ(error.rfind("line 3:", 0), 0u) << bad << " -> " << error;
    }
}

TEST(InputScriptTest, KeyNamesAreCheckedWhenAskedTo) {
    // Without a predicate a key name is not checked, which is why "left shift" passes in the table
    // above. With this one, only "escape" is known.
    auto known = [](const std::string& k) { return k == "escape"; };
    std::string error;
    EXPECT_TRUE(InputScript::Parse("key escape", &error, known));
    EXPECT_FALSE(InputScript::Parse("tap 1 1\nkeydown nokey", &error, known));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_NE(error.find("nokey"), std::string::npos);
}

}  // namespace
}  // namespace app
