/*
 * Registers the dispatch and touch components by name and hooks up the detectors' reset.
 */
#include "toolkit/input/ToolkitInputClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"
#include "toolkit/input/InputDetectorBehaviour.h"

void RegisterToolkitInputClasses() {
    engine::ClassRegistry::Register<DispatchingBehaviour, engine::Behaviour>("DispatchingBehaviour");
    engine::ClassRegistry::Register<InputDetectorBehaviour, engine::Behaviour>("InputDetectorBehaviour");
    // Covers the time before any detector awakes; repeated calls do nothing.
    InputDetectorBehaviour::EnsureResetRegistered();
}
