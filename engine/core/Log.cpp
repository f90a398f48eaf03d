/*
 * Sends every message to stderr, then to an open file, then to an in-memory capture and last to
 * the listeners. The four level functions all go through Write, and all of them share one
 * process-wide LogState. The per-level counts are kept apart from the capture, so trimming old
 * lines does not lower them.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::vector<LogEntry> captured;
    int counts[4] = {0, 0, 0, 0};
    std::map<int, std::function<void(const LogEntry&)>> listeners;
    int nextListener = 1;
};

// A long run logs without end: the capture keeps the newest lines only (tests read far fewer).
constexpr size_t kCaptureLimit = 100000;

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Log: return "";
        case LogType::Warning: return "Warning: ";
        case LogType::Error: return "Error: ";
        case LogType::Exception: return "Exception: ";
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(std::string_view message) { Write(LogType::Exception, message); }

void Debug::Write(LogType type, std::string_view message) {
    LogState& s = State();
    // The entry is a local copy, so it stays valid for listeners even if one of them logs or
    // clears the capture.
    LogEntry entry{type, std::string(message)};
    if (s.toStderr) {
        std::fprintf(stderr, "%s%s\n", Prefix(type), entry.message.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", Prefix(type), entry.message.c_str());
        // Flushing after each line hands it to the system at once, so it survives a later crash of
        // the process.
        std::fflush(s.file);
    }
    s.counts[static_cast<int>(type)]++;
    // At 100000 entries the oldest 25000 go in one block. Dropping one per message would shift the
    // whole vector each time.
    if (s.captured.size() >= kCaptureLimit)
        s.captured.erase(s.captured.begin(), s.captured.begin() + kCaptureLimit / 4);
    s.captured.push_back(entry);
    if (s.listeners.empty())
        return;
    // Listeners may add or remove listeners; iterate over a snapshot of the ids.
    std::vector<int> ids;
    for (auto& [id, fn] : s.listeners) ids.push_back(id);
    for (int id : ids) {
        // An earlier listener may have removed this id, so it is looked up again. Listeners added
        // during the pass first hear the next message.
        auto it = s.listeners.find(id);
        if (it != s.listeners.end()) {
            // Calling a copy keeps the function alive when a listener removes itself.
            auto fn = it->second;
            fn(entry);
        }
    }
}

void Debug::SetStderr(bool on) { State().toStderr = on; }

bool Debug::OpenFile(const std::string& path) {
    // Closing first means a failed open leaves no file sink at all.
    CloseFile();
    State().file = std::fopen(path.c_str(), "w");
    return State().file != nullptr;
}

void Debug::CloseFile() {
    if (State().file) {
        std::fclose(State().file);
        State().file = nullptr;
    }
}

const std::vector<LogEntry>& Debug::Captured() { return State().captured; }

size_t Debug::CaptureLimit() { return kCaptureLimit; }

void Debug::ClearCapture() {
    State().captured.clear();
    for (int& c : State().counts) c = 0;
}

int Debug::Count(LogType type) { return State().counts[static_cast<int>(type)]; }

bool Debug::Contains(std::string_view text) {
    for (const LogEntry& e : State().captured) {
        if (e.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int Debug::AddListener(std::function<void(const LogEntry&)> listener) {
    // Ids count up from 1, so a removed id is not handed to a later listener.
    int id = State().nextListener++;
    State().listeners[id] = std::move(listener);
    return id;
}

void Debug::RemoveListener(int id) { State().listeners.erase(id); }

}  // namespace engine
