/*
 * Gives a game's proxy its fixed key, a load step that completes at once and an on-screen flag,
 * announcing both through the event aggregator.
 */
#include "framework/core/TovBaseGameProxy.h"

#include "engine/core/World.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseModuleKeys.h"

namespace Tov::Base {

namespace {

bool& OnScreenFlag() {
    static bool isModuleOnScreen = false;
    static const bool registered = [] {
        // Writes the variable directly, so a reset publishes no on-screen event.
        engine::ResetRegistry::Add([] { isModuleOnScreen = false; });
        return true;
    }();
    (void)registered;
    return isModuleOnScreen;
}

}  // namespace

using EventAggregator::TovBaseEventAggregator;

std::string TovBaseGameProxy::GetModuleKey() const {
    return TovBaseModuleKeys::TovGameProxy;
}

// The announcement runs inside this call. An override that takes longer must publish the same
// event when done, or the proxy manager keeps waiting for this key.
void TovBaseGameProxy::LoadAndInitializeModule() {
    TovBaseEventAggregator::GetEvent<EventAggregator::OnModuleInitializedEvent>().Publish(
        TovBaseModuleKeys::TovGameProxy);
}

bool TovBaseGameProxy::IsModuleOnScreen() const {
    return OnScreenFlag();
}

void TovBaseGameProxy::SetIsModuleOnScreen(bool onScreen) {
    // Set before publishing, so subscribers that ask IsModuleOnScreen see the new value.
    OnScreenFlag() = onScreen;
    TovBaseEventAggregator::GetEvent<EventAggregator::OnModuleOnScreenEvent>().Publish(
        TovBaseModuleKeys::TovGameProxy, onScreen);
}

}  // namespace Tov::Base
