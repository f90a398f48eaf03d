#pragma once
// Command-line options of the busgame executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenshotRequest {
    std::string file;
    std::optional<float> atSeconds;  // none: at the end of the run
};

struct AppOptions {
    bool headless = false;
    std::string scene;             // empty: the build's first scene
    std::optional<float> seconds;  // stop after this much simulated time
    std::optional<double> dt;      // fixed frame time; headless default 1/60
    std::optional<uint32_t> seed;
    int width = 1024;
    int height = 768;
    std::string platform = "desktop";  // android, ios, desktop, editor
    std::string script;
    std::vector<ScreenshotRequest> screenshots;
    std::string log;
    std::string report;
    std::vector<std::string> track;
    bool help = false;
    bool listScenes = false;  // print the build's scenes, one name a line, and stop

    static constexpr double kDefaultDt = 1.0 / 60.0;

    // Parses the arguments after the program name. Accepts "--name value" and
    // "--name=value". On a bad option returns none and sets *error.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string HelpText();
};

}  // namespace app
