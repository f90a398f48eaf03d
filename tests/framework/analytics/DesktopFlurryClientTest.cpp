/*
 * Checks that the desktop Flurry client turns its calls into JSON lines in a file and into records
 * in memory. The tests drive a client directly, read the file back with ReadLines and compare it
 * with what was sent; the last test takes the same path through the TovAnalytics facade. A session
 * has to be started before events count, which is why each test begins with one.
 */
#include "platform/analytics/DesktopFlurryClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBaseRuntimeCoreData.h"
#include "platform/analytics/AnalyticsServices.h"
#include "tests/testing/WorldFixture.h"

using platform::DesktopFlurryClient;
using platform::FlurryParameters;
using Kind = platform::FlurryRecord::Kind;

namespace {

// Handed over as the API key and then searched for in the file and the log, so it must be a text
// that no event or message contains by chance.
const std::string kKey = "DESKTOP-SECRET-KEY-31";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives one element per line, so its size is the number of lines in the file. A blank line throws
// as well, because empty text is not JSON, while a file that cannot be opened gives an empty
// vector.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));  // throws, failing the test, on a bad line
    return lines;
}

class DesktopFlurryClientTest : public WorldTest {
protected:
    DesktopFlurryClientTest() {
        engine::Debug::SetStderr(false);
        // Starts the capture empty, so that a test can count the errors it caused itself.
        engine::Debug::ClearCapture();
    }
    std::string defaultPath() const { return engine::Application::persistentDataPath() + "/analytics.jsonl"; }
};

TEST_F(DesktopFlurryClientTest, WritesOneJsonLinePerCallInThePersistentFolder) {
    DesktopFlurryClient client;
    EXPECT_EQ(client.filePath(), defaultPath());
    // "z" stands before "a" on purpose. A JSON object in this library sorts its keys, so the file
    // keeps parameters as an array of pairs, and the order of the caller survives.
    const FlurryParameters pars = {{"z", "1"}, {"a", "two words"}};
    client.LogEvent("Before", nullptr, false);  // no session yet: dropped
    client.StartSession(kKey);
    client.LogEvent("Parents_Enter", nullptr, false);
    client.LogEvent("CrossPromo_Enter", &pars, false);
    client.LogEvent("Video", &pars, true);
    // Ending without parameters leaves the field out of the line; those given at the start are not
    // repeated.
    client.EndTimedEvent("Video", nullptr);
    client.SetLogEnabled(true);

    // The client is still alive here, so each line must have reached the file by the time its call
    // returned. Seven calls were made and the first was dropped, which leaves six lines.
    const auto lines = ReadLines(defaultPath());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"kind":"session_started"})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"kind":"event","name":"Parents_Enter"})"));
    EXPECT_EQ(
        lines[2],
        nlohmann::json::parse(
            R"({"kind":"event","name":"CrossPromo_Enter","parameters":[["z","1"],["a","two words"]]})"));
    EXPECT_EQ(lines[3]["kind"], "timed_event_started");
    EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"kind":"timed_event_ended","name":"Video"})"));
    EXPECT_EQ(lines[5], nlohmann::json::parse(R"({"kind":"log_switched","enabled":true})"));

    ASSERT_EQ(client.records().size(), 6u);
    EXPECT_EQ(client.records()[2].parameters, pars);
    EXPECT_EQ(ReadFile(defaultPath()).find(kKey), std::string::npos);
}

TEST_F(DesktopFlurryClientTest, AppendsAcrossRuns) {
    {
        // The inner scope destroys the first client before the second one opens the same file, as
        // if the program had ended and started again.
        DesktopFlurryClient first;
        first.StartSession(kKey);
        first.LogEvent("One", nullptr, false);
    }
    DesktopFlurryClient second;
    second.StartSession(kKey);
    second.LogEvent("Two", nullptr, false);
    const auto lines = ReadLines(defaultPath());
    // Two runs with a session start and an event each give four lines, so the events stand at 1
    // and 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["name"], "One");
    EXPECT_EQ(lines[3]["name"], "Two");
}

TEST_F(DesktopFlurryClientTest, HostileTextStaysOneValidLine) {
    DesktopFlurryClient client;
    client.StartSession(kKey);
    // The byte C3 must be followed by a continuation byte in UTF-8 and 28 is not one. FF below
    // never occurs in UTF-8 at all. Strict JSON output would throw on either.
    const FlurryParameters pars = {{"quote\"", "line\nbreak"}, {"bad", std::string("\xC3\x28", 2)}};
    client.LogEvent(std::string("name\xFF", 5), &pars, false);
    const auto lines = ReadLines(defaultPath());
    // The line break inside the value has to be escaped in the file; written raw, it would split
    // the event and ReadLines would throw.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["parameters"][0][0], "quote\"");
    EXPECT_EQ(lines[1]["parameters"][0][1], "line\nbreak");
}

TEST_F(DesktopFlurryClientTest, AnUnwritableFileLogsOnceAndKeepsRecording) {
    const std::string blocker = dataHome() + "/blocked";
    std::filesystem::create_directories(blocker);  // a folder where the file should be
    DesktopFlurryClient client(blocker);
    client.StartSession(kKey);
    client.LogEvent("A", nullptr, false);
    client.LogEvent("B", nullptr, false);
    // Three records fail to reach the file but only the first failure is logged. The records in
    // memory go on: one session and two events make three.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_EQ(client.records().size(), 3u);
}

TEST_F(DesktopFlurryClientTest, TheFacadeRecordsThroughTheDesktopClientByDefault) {
    Tov::Base::TovBaseRuntimeCoreData data;
    data.analyticsInformationData.flurryEnabled = true;
    data.analyticsInformationData.keyFlurry = kKey;
    // No client is installed beforehand, so this runs with the one the services supply by default.
    Tov::Base::TovAnalytics::Initialize(data, false);
    Tov::Base::TovAnalytics::LogEventFlurry("Lock_Show");
    Tov::Base::TovAnalytics::LogEventFlurry("Settings_Enter", {{"from", "parents"}});

    const auto lines = ReadLines(defaultPath());
    std::vector<std::string> names;
    // Picks out the events only, so other kinds of record between them do not disturb the
    // comparison.
    for (const auto& l : lines)
        if (l["kind"] == "event")
            names.push_back(l["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Lock_Show", "Settings_Enter"}));
    EXPECT_EQ(lines.front()["kind"], "session_started");
    EXPECT_EQ(ReadFile(defaultPath()).find(kKey), std::string::npos);
    for (const auto& e : engine::Debug::Captured())
        EXPECT_EQ(e.message.find(kKey), std::string::npos) << e.message;
}

}  // namespace
