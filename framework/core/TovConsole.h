#pragma once
// The framework's wrapper around the developer console: created the first time test mode
// is switched on, then kept for the run; switching test mode off only hides it.
#include <vector>

namespace platform {
class IDeveloperConsole;
}

namespace Tov::Base {

class TovConsole {
public:
    class ITovConsoleListener {
    public:
        virtual ~ITovConsoleListener() = default;
        virtual void HandleOnConsoleToggled(bool isVisible) = 0;
    };

    static void Toggle(bool isVisible);
    static bool IsVisible();
    static bool IsVisibleAndMaximized();
    static void Load();

    // A listener is listed at most once. Listeners that are world objects are skipped and
    // dropped once destroyed, so a forgotten UnregisterListener cannot reach a freed object.
    static void RegisterListener(ITovConsoleListener* listener);
    static void UnregisterListener(ITovConsoleListener* listener);
    // The live listeners, in the order they were registered.
    static std::vector<ITovConsoleListener*> ConsoleListeners();

    // The console, or null before the first Load (tests drive the stand-in through it).
    static platform::IDeveloperConsole* Console();
};

}  // namespace Tov::Base
