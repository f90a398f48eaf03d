/*
 * Enters both contact forwarders in the class registry under their own class names, each with
 * Behaviour as its base.
 */
#include "toolkit/physics/ToolkitPhysicsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/physics/ColliderEventListener.h"
#include "toolkit/physics/ColliderEventListener2.h"

void RegisterToolkitPhysicsClasses() {
    engine::ClassRegistry::Register<ColliderEventListener, engine::Behaviour>("ColliderEventListener");
    engine::ClassRegistry::Register<ColliderEventListener2, engine::Behaviour>("ColliderEventListener2");
}
