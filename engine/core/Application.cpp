/*
 * Holds the application's process-wide settings and answers questions about the machine. The
 * accessors read and write one static AppState, which ResetState partly returns to its defaults.
 * OpenURL checks a link, records it and passes it to the installed opener. Paths and system
 * details come from the environment, a system file and uname.
 */
#include "engine/core/Application.h"

#include "engine/core/Strings.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct AppState {
    Application::Platform platform = Application::Platform::Desktop;
    bool debugBuild = false;
    std::string productName = "Busgame";
    std::string version = "1.0";
    int targetFrameRate = -1;
    bool runInBackground = false;
    bool quit = false;
    std::vector<std::string> openedURLs;
    std::function<void(const std::string&)> opener;
    std::string deviceModel;
};

// Built on first use, so code that runs during static initialisation can call it too.
AppState& S() {
    static AppState s;
    return s;
}

// An unset variable and an empty one both come back empty, so callers fall through to their next
// choice in either case.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

Application::Platform Application::platform() {
    return S().platform;
}
void Application::SetPlatform(Platform p) {
    S().platform = p;
}
bool Application::isDebugBuild() {
    return S().debugBuild;
}
void Application::SetDebugBuild(bool debug) {
    S().debugBuild = debug;
}

std::string Application::productName() {
    return S().productName;
}
void Application::SetProductName(const std::string& name) {
    S().productName = name;
}

// Only builds the string; no directory is created. The first variable is used as it is, while the
// other two paths get the product name appended. Without HOME the path is relative to the working
// directory.
std::string Application::persistentDataPath() {
    std::string home = Env("BUSGAME_DATA_HOME");
    if (!home.empty())
        return home;
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty())
        return xdg + "/" + productName();
    std::string userHome = Env("HOME");
    if (userHome.empty())
        userHome = ".";
    return userHome + "/.local/share/" + productName();
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
bool Application::runInBackground() {
    return S().runInBackground;
}
void Application::SetRunInBackground(bool run) {
    S().runInBackground = run;
}
// Only raises a flag; the caller carries on, and whoever polls quitRequested has to act on it.
void Application::Quit() {
    S().quit = true;
}
bool Application::quitRequested() {
    return S().quit;
}

bool Application::OpenURL(const std::string& url) {
    // The scheme decides; control characters (NUL, line breaks) never reach an opener.
    bool clean = !url.empty() && std::none_of(url.begin(), url.end(), [](char ch) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as control characters.
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
    });
    std::string scheme;
    // Without a colon the scheme stays empty, matches nothing in the list and the URL is refused.
    size_t colon = url.find(':');
    if (clean && colon != std::string::npos) {
        scheme = ToLowerAscii(url.substr(0, colon));
    }
    static const char* const allowed[] = {"http", "https", "mailto", "market", "itms-apps"};
    bool ok = clean &&
              std::any_of(std::begin(allowed), std::end(allowed), [&](const char* a) { return scheme == a; });
    if (!ok) {
        // A URL with control characters is not echoed, so it cannot break up the log line. An
        // empty one gets the same placeholder.
        Debug::LogError("Application.OpenURL: refused '" +
                        (clean ? url : std::string("<control characters>")) + "'");
        return false;
    }
    // Recorded before the opener runs, and the result is true even when no opener is installed.
    S().openedURLs.push_back(url);
    if (S().opener)
        S().opener(url);
    return true;
}

// Refers to the live list: later OpenURL calls add to it and ResetState empties it.
const std::vector<std::string>& Application::OpenedURLs() {
    return S().openedURLs;
}
void Application::SetURLOpener(std::function<void(const std::string&)> opener) {
    S().opener = std::move(opener);
}
std::string Application::version() {
    return S().version;
}
void Application::SetVersion(const std::string& version) {
    S().version = version;
}

// The version also keeps its value here.
void Application::ResetState() {
    AppState& s = S();
    s.platform = Platform::Desktop;
    s.debugBuild = false;
    s.targetFrameRate = -1;
    s.runInBackground = false;
    s.quit = false;
    s.openedURLs.clear();
    s.deviceModel.clear();
}

std::string SystemInfo::deviceModel() {
    // Empty means not set, so setting an empty model brings back the default.
    if (!S().deviceModel.empty())
        return S().deviceModel;
    return "PC";
}

void SystemInfo::SetDeviceModel(const std::string& model) {
    S().deviceModel = model;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    // The file is read on the first call and the result kept for the life of the process.
    static std::string id = [] {
        std::ifstream in("/etc/machine-id");
        std::string line;
        if (in && std::getline(in, line) && !line.empty())
            return line;
        return std::string("00000000000000000000000000000000");
    }();
    return id;
}

std::string SystemInfo::operatingSystem() {
    struct utsname u {};
    // On success the result is the system name and kernel release, such as "Linux 6.1.0".
    if (uname(&u) != 0)
        return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace engine
