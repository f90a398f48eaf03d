/*
 * Records analytics calls in memory and appends each one to a file as a line of JSON. The public
 * calls build a FlurryRecord and pass it to Record, which does both. Events are dropped until
 * StartSession has run; a second start is ignored.
 */
#include "platform/analytics/DesktopFlurryClient.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace platform {

DesktopFlurryClient::DesktopFlurryClient(std::string filePath) : filePath_(std::move(filePath)) {}

// With no path given, the folder is looked up again on every call, so a change of the persistent
// data folder moves later lines to the new place.
std::string DesktopFlurryClient::filePath() const {
    if (!filePath_.empty())
        return filePath_;
    return engine::Application::persistentDataPath() + "/" + FileName;
}

void DesktopFlurryClient::StartSession(const std::string& /*apiKey*/) {
    // The key stays here: neither the memory record nor the file may hold it.
    if (sessionStarted_)
        return;
    sessionStarted_ = true;
    Record({FlurryRecord::Kind::SessionStarted, {}, false, {}, false});
}

void DesktopFlurryClient::SetLogEnabled(bool enabled) {
    // The switch is remembered even before the session, but a record is made only once the session
    // has started.
    logEnabled_ = enabled;
    if (sessionStarted_)
        Record({FlurryRecord::Kind::LogSwitched, {}, false, {}, enabled});
}

void DesktopFlurryClient::LogEvent(const std::string& name, const FlurryParameters* parameters, bool timed) {
    if (!sessionStarted_)
        return;
    Record({timed ? FlurryRecord::Kind::TimedEventStarted : FlurryRecord::Kind::Event, name,
            parameters != nullptr, parameters ? *parameters : FlurryParameters{}, false});
}

void DesktopFlurryClient::EndTimedEvent(const std::string& name, const FlurryParameters* parameters) {
    if (!sessionStarted_)
        return;
    Record({FlurryRecord::Kind::TimedEventEnded, name, parameters != nullptr,
            parameters ? *parameters : FlurryParameters{}, false});
}

// An untimed event "a" with the pair k, v becomes
// {"kind":"event","name":"a","parameters":[["k","v"]]}. The ordered JSON type keeps the fields in
// the order they are added here. An empty parameter list is written as [], a missing one leaves
// the field out.
std::string DesktopFlurryClient::ToJsonLine(const FlurryRecord& record) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["kind"] = FlurryRecord::KindName(record.kind);
    if (record.kind == FlurryRecord::Kind::LogSwitched) {
        line["enabled"] = record.logEnabled;
    } else if (record.kind != FlurryRecord::Kind::SessionStarted) {
        line["name"] = record.name;
        if (record.hasParameters) {
            // An array of pairs, not an object: order and repeated keys survive as sent.
            nlohmann::ordered_json pars = nlohmann::ordered_json::array();
            for (const auto& [key, value] : record.parameters) pars.push_back({key, value});
            line["parameters"] = std::move(pars);
        }
    }
    // Names and values come from callers: broken UTF-8 is replaced instead of throwing.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopFlurryClient::Record(FlurryRecord record) {
    // The text must be made before the record is moved into the list.
    const std::string text = ToJsonLine(record) + "\n";
    records_.push_back(std::move(record));

    const std::string path = filePath();
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out)
        out << text;
    // Flushing brings out buffered write errors before the stream is tested. After one failure
    // later calls still try to write, but log nothing more.
    if (out)
        out.flush();
    if (!out && !writeFailed_) {
        writeFailed_ = true;
        engine::Debug::LogError("DesktopFlurryClient: cannot append to " + path);
    }
}

}  // namespace platform
