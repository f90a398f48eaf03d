#pragma once
// Makes the developer console. The default makes the in-memory stand-in; tests may
// install their own maker. Every new World puts the default back.
#include <functional>
#include <memory>

#include "platform/console/IDeveloperConsole.h"

namespace platform {

class DeveloperConsoles {
public:
    using Factory = std::function<std::unique_ptr<IDeveloperConsole>()>;

    static std::unique_ptr<IDeveloperConsole> Create();
    static void SetFactory(Factory factory);  // empty restores the default
};

}  // namespace platform
