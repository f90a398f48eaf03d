/*
 * Checks that each form of logger call writes one captured line with the right level and text. A
 * single table of cases is run twice: with the logger on, to compare the lines, and switched off,
 * to see that nothing is written, so a new row is covered by both tests. The on/off flag is static
 * state shared by all callers, which is why one test checks that constructing a new world turns it
 * back on. The rest covers messages with braces and the building of colour tags.
 */
#include "framework/core/TovLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/testing/WorldFixture.h"

using engine::LogType;

namespace {

class TovLoggerTest : public WorldTest {
protected:
    // The base fixture is constructed first, so whatever was captured up to then is gone before
    // the test body runs.
    TovLoggerTest() { engine::Debug::ClearCapture(); }
};

struct LineCase {
    const char* name;
    // Each case gets the context object, even if its call form takes none, so that one loop can
    // run them all.
    std::function<void(const engine::Object* context)> write;
    LogType type;
    // The whole expected text, compared for equality and not as a part of the line.
    std::string line;
};

// A namespace-scope constant, so the lambdas in the table can use it without capturing it.
const std::string kTag = "<color=orange>TovBase</color>";

// A tag is put before the message with a colon and a space, and a form without a type writes at
// the level its name implies. For example Log(LogType::Error, kTag, "broken") gives an Error line
// reading "<color=orange>TovBase</color>: broken". A context object leaves the text unchanged.
std::vector<LineCase> LineCases() {
    // Values that are not text have rows too: nullptr, a null char pointer and an empty optional
    // each read "Null", 42 reads "42" and true reads "True". The cast in the char pointer row
    // makes it a different argument type from plain nullptr.
    return {
        {"message", [](auto) { TovLogger::Log("plain text"); }, LogType::Log, "plain text"},
        {"tag message", [](auto) { TovLogger::Log(kTag, "Launching."); }, LogType::Log,
         "<color=orange>TovBase</color>: Launching."},
        {"type message", [](auto) { TovLogger::Log(LogType::Warning, "careful"); }, LogType::Warning, "careful"},
        {"tag message context", [](auto c) { TovLogger::Log(kTag, "with context", c); }, LogType::Log,
         "<color=orange>TovBase</color>: with context"},
        {"type tag message", [](auto) { TovLogger::Log(LogType::Error, kTag, "broken"); }, LogType::Error,
         "<color=orange>TovBase</color>: broken"},
        {"type message context", [](auto c) { TovLogger::Log(LogType::Warning, "ctx warn", c); },
         LogType::Warning, "ctx warn"},
        {"type tag message context", [](auto c) { TovLogger::Log(LogType::Error, kTag, "all four", c); },
         LogType::Error, "<color=orange>TovBase</color>: all four"},
        {"error", [](auto) { TovLogger::LogError("<color=red>TovBaseDataFetcher</color>", "gave up"); },
         LogType::Error, "<color=red>TovBaseDataFetcher</color>: gave up"},
        {"error context", [](auto c) { TovLogger::LogError("CPDataManager", "bad data", c); }, LogType::Error,
         "CPDataManager: bad data"},
        {"warning", [](auto) { TovLogger::LogWarning("<color=lime>TovBaseWWWRequester</color>", "stalled"); },
         LogType::Warning, "<color=lime>TovBaseWWWRequester</color>: stalled"},
        {"warning context", [](auto c) { TovLogger::LogWarning("TovGameSettings", "odd", c); }, LogType::Warning,
         "TovGameSettings: odd"},
        {"exception", [](auto) { TovLogger::LogException(std::runtime_error("boom")); }, LogType::Exception,
         "boom"},
        {"exception context", [](auto c) { TovLogger::LogException(std::logic_error("bad state"), c); },
         LogType::Exception, "bad state"},
        {"null message", [](auto) { TovLogger::Log(kTag, nullptr); }, LogType::Log,
         "<color=orange>TovBase</color>: Null"},
        {"null char pointer", [](auto) { TovLogger::Log(kTag, static_cast<const char*>(nullptr)); }, LogType::Log,
         "<color=orange>TovBase</color>: Null"},
        {"empty optional", [](auto) { TovLogger::Log(kTag, std::optional<std::string>()); }, LogType::Log,
         "<color=orange>TovBase</color>: Null"},
        {"number", [](auto) { TovLogger::Log(kTag, 42); }, LogType::Log, "<color=orange>TovBase</color>: 42"},
        {"bool", [](auto) { TovLogger::Log(kTag, true); }, LogType::Log, "<color=orange>TovBase</color>: True"},
        {"untagged class prefix", [](auto) { TovLogger::Log(std::string("TovAdScheduler ") + "next ad in 30"); },
         LogType::Log, "TovAdScheduler next ad in 30"},
    };
}

TEST_F(TovLoggerTest, EachOperationWritesOneLineAtItsLevel) {
    engine::GameObject* context = engine::GameObject::Create("Context");
    for (const LineCase& c : LineCases()) {
        // Adds the case name to failure messages, which would otherwise all point at the same
        // lines of this loop.
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the size check below counts the lines of this case alone.
        engine::Debug::ClearCapture();
        c.write(context);
        const auto& lines = engine::Debug::Captured();
        // Guards lines[0] against an empty capture. A failure here leaves the whole test, so later
        // rows are not run.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, c.type);
        EXPECT_EQ(lines[0].message, c.line);
    }
}

TEST_F(TovLoggerTest, SwitchedOffNoOperationWrites) {
    engine::GameObject* context = engine::GameObject::Create("Context");
    EXPECT_TRUE(TovLogger::IsEnabled());
    TovLogger::Enabled(false);
    EXPECT_FALSE(TovLogger::IsEnabled());
    for (const LineCase& c : LineCases())
        c.write(context);
    // One check after the loop is enough: nothing clears the capture in between, so a line from
    // any row would still be there.
    EXPECT_TRUE(engine::Debug::Captured().empty());

    TovLogger::Enabled(true);
    TovLogger::Log(kTag, "back");
    // Exactly one line: calls made while the logger was off are dropped and not written later.
    ASSERT_EQ(engine::Debug::Captured().size(), 1u);
    EXPECT_EQ(engine::Debug::Captured()[0].message, "<color=orange>TovBase</color>: back");
}

TEST_F(TovLoggerTest, ANewWorldSwitchesTheLoggerOnAgain) {
    // No Enabled(true) follows; constructing the world below has to turn the flag back on by
    // itself.
    TovLogger::Enabled(false);
    {
        engine::World next;  // what the next test (or a restart) sees
        EXPECT_TRUE(TovLogger::IsEnabled());
    }
}

TEST_F(TovLoggerTest, BracesInMessagesAreWrittenAsTheyStand) {
    // The text holds {0} and {1}, which a formatting step would take for placeholders and replace
    // or reject; the message must never serve as a format string.
    TovLogger::Log(kTag, "{\"a\":{0}} {1}");
    ASSERT_EQ(engine::Debug::Captured().size(), 1u);
    EXPECT_EQ(engine::Debug::Captured()[0].message, "<color=orange>TovBase</color>: {\"a\":{0}} {1}");
}

// Only the returned string matters here, so the test needs neither the world fixture nor the
// captured log. The colour is the caller's choice and is not derived from the type name.
TEST(TovLoggerColorTag, MarksTheTypeNameWithTheClassColour) {
    struct Case {
        const char* colour;
        const char* type;
        const char* tag;
    } cases[] = {
        {"orange", "TovBase", "<color=orange>TovBase</color>"},
        {"orange", "TovBaseData", "<color=orange>TovBaseData</color>"},
        {"red", "TovBaseDataFetcher", "<color=red>TovBaseDataFetcher</color>"},
        {"cyan", "TovBaseCacher", "<color=cyan>TovBaseCacher</color>"},
        {"lime", "TovBaseWWWRequester", "<color=lime>TovBaseWWWRequester</color>"},
        {"magenta", "TovBaseLanguageManager", "<color=magenta>TovBaseLanguageManager</color>"},
        {"yellow", "TovBaseTestMode", "<color=yellow>TovBaseTestMode</color>"},
        {"lightblue", "TovAnalytics", "<color=lightblue>TovAnalytics</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TovLogger::ColorTag(c.colour, c.type), c.tag);
}

}  // namespace
