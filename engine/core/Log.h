#pragma once
// The engine log: levels, sinks (stderr, file, capture for tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Sinks. stderr is on by default; tests usually turn it off and read the capture.
    static void SetStderr(bool on);
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Capture of the lines since the last ClearCapture (tests, the app's report): the
    // newest ones once a long run has logged more than CaptureLimit(); counts stay whole.
    static const std::vector<LogEntry>& Captured();
    static size_t CaptureLimit();
    static void ClearCapture();
    static int Count(LogType type);
    static bool Contains(std::string_view text);

    // Extra listeners (the script runner's waitlog). Returns an id for RemoveListener.
    static int AddListener(std::function<void(const LogEntry&)> listener);
    static void RemoveListener(int id);

    // "True"/"False", as the game's log lines print booleans.
    static const char* Bool(bool b) { return b ? "True" : "False"; }
};

}  // namespace engine
