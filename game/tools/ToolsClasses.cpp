/*
 * Registers the four tool components with the class registry under their string names. The second
 * template argument repeats the direct base from the class's header, so the two must be changed
 * together.
 */
#include "game/tools/ToolsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/tools/FindKeyLightCircle.h"
#include "game/tools/FindKeyRoomCover.h"
#include "game/tools/FindKeyTarget.h"
#include "game/tools/MeshNormalDebugger.h"

void RegisterToolsClasses() {
    engine::ClassRegistry::Register<FindKeyTarget, engine::Behaviour>("FindKeyTarget");
    engine::ClassRegistry::Register<FindKeyLightCircle, DispatchingBehaviour>("FindKeyLightCircle");
    engine::ClassRegistry::Register<FindKeyRoomCover, DispatchingBehaviour>("FindKeyRoomCover");
    engine::ClassRegistry::Register<MeshNormalDebugger, engine::Behaviour>("MeshNormalDebugger");
}
