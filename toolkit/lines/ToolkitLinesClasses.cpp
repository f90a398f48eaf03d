/*
 * Registers the two line trail components by name, each with engine::Behaviour as its base class
 * in the registry.
 */
#include "toolkit/lines/ToolkitLinesClasses.h"

#include "engine/core/ClassRegistry.h"
#include "toolkit/lines/FollowingLineTrailDrawer.h"
#include "toolkit/lines/LineTrailDrawer.h"

void RegisterToolkitLinesClasses() {
    engine::ClassRegistry::Register<LineTrailDrawer, engine::Behaviour>("LineTrailDrawer");
    engine::ClassRegistry::Register<FollowingLineTrailDrawer, engine::Behaviour>("FollowingLineTrailDrawer");
}
