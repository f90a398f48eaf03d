/*
 * Makes the parental gate's components known to the class registry by name and connects the gate
 * to the rating request. The connection is a callback, so the rating code can ask for a check
 * through a plain function.
 */
#include "framework/parentslock/ParentsLockClasses.h"

#include <functional>
#include <utility>

#include "engine/core/ClassRegistry.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/parentslock/TovParentsLockTemplate.h"
#include "framework/parentslock/TovParentsLockUIEnteredDigit.h"
#include "framework/parentslock/TovParentsLockUIManager.h"
#include "framework/settings/TovRateUsRequest.h"

void RegisterFrameworkParentsLockClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<TovParentsLock::TovParentsLockManager, Behaviour>("TovParentsLockManager");
    ClassRegistry::Register<TovParentsLock::UI::TovParentsLockUIManager, Behaviour>("TovParentsLockUIManager");
    ClassRegistry::Register<TovParentsLock::UI::TovParentsLockUIEnteredDigit, Behaviour>(
        "TovParentsLockUIEnteredDigit");
    // The rating request asks the gate without fade and keeps it for the next request.
    TovRateUsRequest::SetParentalGate([](std::function<void(bool)> outcome) {
        // The outcome is true for an accepted year, or at once when the kill switch is on. It is
        // false after a cancel, a wrong year or a gate that could not be built.
        TovParentsLock::TovParentsLockManager::Show(std::move(outcome), false, false);
    });
}
