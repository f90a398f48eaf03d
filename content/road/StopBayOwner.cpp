/*
 * Lets a bus that has stopped in the bay go on after releaseDelay seconds, by way of a call
 * scheduled under a name.
 */
#include "content/road/StopBayOwner.h"

#include "engine/core/ClassRegistry.h"
#include "game/situations/StopSituation.h"

namespace content {

void StopBayOwner::describe(engine::ClassBuilder<StopBayOwner>& b) { b.Handler("ReleaseBus", &StopBayOwner::ReleaseBus); }

void StopBayOwner::OnEnable() {
    if (StopSituation* s = situation.Get()) {
        s->onBusStopped.Add(this, &StopBayOwner::OnBusStopped);
        // Kept apart from situation, so that OnDisable unsubscribes from this same object even if
        // the field has changed since.
        subscribed_ = s;
    }
}

void StopBayOwner::OnDisable() {
    if (StopSituation* s = subscribed_.Get())
        s->onBusStopped.Remove(this, &StopBayOwner::OnBusStopped);
    subscribed_ = nullptr;
    CancelInvoke("ReleaseBus");
}

void StopBayOwner::OnBusStopped(StopSituation*) { Invoke("ReleaseBus", releaseDelay); }

void StopBayOwner::ReleaseBus() {
    if (StopSituation* s = situation.Get())
        s->Release();
}

}  // namespace content
