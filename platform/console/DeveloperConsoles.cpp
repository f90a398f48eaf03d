/*
 * Creates developer consoles, each owned by the caller, from an installed factory or, without one,
 * as the fake console.
 */
#include "platform/console/DeveloperConsoles.h"

#include <utility>

#include "engine/core/World.h"
#include "platform/console/FakeDeveloperConsole.h"

namespace platform {

namespace {

DeveloperConsoles::Factory g_factory;

// The static local makes repeated calls register the reset only once; the reset clears the
// factory.
void EnsureReset() {
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { g_factory = nullptr; });
        return true;
    }();
    (void)registered;
}

}  // namespace

std::unique_ptr<IDeveloperConsole> DeveloperConsoles::Create() {
    EnsureReset();
    if (g_factory)
        return g_factory();
    return std::make_unique<FakeDeveloperConsole>();
}

void DeveloperConsoles::SetFactory(Factory factory) {
    EnsureReset();
    g_factory = std::move(factory);
}

}  // namespace platform
