/*
 * Checks the captured log: it keeps a limited run of the newest lines while its counts cover the
 * whole run, and listeners may unregister from inside their own call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

using engine::Debug;
using engine::LogType;

namespace {

struct LogTest : ::testing::Test {
    void SetUp() override {
        // The capture is static, so it is emptied before each test as well as after it.
        Debug::SetStderr(false);
        Debug::ClearCapture();
    }
    void TearDown() override { Debug::ClearCapture(); }
};

TEST_F(LogTest, LongRunKeepsNewestLinesAndWholeCounts) {
    // Overruns the limit several times and ends off a multiple of it. With a limit of 100 this
    // would be 307 lines.
    const size_t total = Debug::CaptureLimit() * 3 + 7;
    for (size_t i = 0; i < total; ++i) Debug::LogWarning("line " + std::to_string(i));
    const auto& lines = Debug::Captured();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), Debug::CaptureLimit());
    EXPECT_EQ(lines.back().message, "line " + std::to_string(total - 1));
    EXPECT_EQ(lines.back().type, LogType::Warning);
    // The kept lines are the newest, in order, with none missing between them.
    const size_t first = total - lines.size();
    EXPECT_EQ(lines.front().message, "line " + std::to_string(first));
    EXPECT_EQ(Debug::Count(LogType::Warning), static_cast<int>(total));
    EXPECT_TRUE(Debug::Contains("line " + std::to_string(total - 1)));
    EXPECT_FALSE(Debug::Contains("line 0"));  // the oldest line is gone
}

TEST_F(LogTest, ListenersSeeEveryLineAndMayRemoveThemselves) {
    int seen = 0;
    int id = 0;
    // The lambda captures id by reference because its value is known only once AddListener has
    // returned. Removal stops the listener, not the capture, hence two seen and three captured.
    id = Debug::AddListener([&](const engine::LogEntry& e) {
        ++seen;
        if (e.message == "stop")
            Debug::RemoveListener(id);
    });
    Debug::Log("a");
    Debug::Log("stop");
    Debug::Log("b");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Debug::Captured().size(), 3u);
}

}  // namespace
