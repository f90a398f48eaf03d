#pragma once
// The busgame run: a window (or headless), the build's scenes, an optional input
// script, screenshots and a report. Returns the exit code: 0 a normal end, 1 when an
// exception escaped a callback (or the window could not open), 2 on bad options or
// script lines (or a log or report file that cannot be written), 3 when a script step
// failed (a waitlog time-out, a missing object) or an output could not be written,
// 4 when a window run finds no display.
#include <functional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

class App {
public:
    // Parses the arguments (after the program name), prints help or errors, then runs.
    static int Main(const std::vector<std::string>& args);
    // registerExtra runs after the build's registration (tests add scenes and classes).
    static int Run(const AppOptions& options, const std::function<void()>& registerExtra = nullptr);

    static constexpr int kExitOk = 0;
    static constexpr int kExitException = 1;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitFailedStep = 3;
    static constexpr int kExitNoDisplay = 4;
    // Headless runs without --seconds and without a script stop after this long.
    static constexpr float kDefaultHeadlessSeconds = 10;
};

}  // namespace app
